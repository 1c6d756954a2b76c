/*
 * Writes report records, turning each record's control character into line breaks and form feeds,
 * and draws the page header. KOPFZ and ZEILEN keep the PageFrame counts, which callers update
 * after writing.
 */
#include "core/report.h"

namespace kamir {

using namespace io;

void Report::put(std::string_view record)
{
    if (!file_.is_open()) return;
    line_.clear();
    if (!record.empty()) {
        const char control = record.front();
        if (control == '0') line_ += '\n';
        // open sets at_start_ and any put clears it, so only the file's first record escapes the
        // form feed.
        if (control == '1' && !at_start_) line_ += '\f';
        line_.append(record.substr(1));
    }
    line_ += '\n';
    file_.write(line_);
    at_start_ = false;
}

void KOPFZ(Report& rep)
{
    PageFrame& f = rep.frame;
    f.PAGENO += 1;
    rep.put(Rec("1") << repeat('-', 79));
    rep.put(Rec(" BEARBEITER : ") << A(65, f.BEARBEITER));
    rep.put(Rec(" PROJEKT    : ") << A(65, f.PROJEKT));
    rep.put(Rec(" BERECHNUNGSDATUM : ") << A(15, f.DATUM) << X(33) << "SEITE : " << I(3, f.PAGENO));
    rep.put(Rec() << repeat('-', 79));
    rep.empty();
    rep.empty();
    // Five header records plus two empty lines make the seven.
    f.LINECT = 7;
}

void ZEILEN(Report& rep, int n)
{
    rep.frame.LINECT += n;
    if (rep.frame.LINECT > PageFrame::PAGELEN) KOPFZ(rep);
}

}  // namespace kamir
