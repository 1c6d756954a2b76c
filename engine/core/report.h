// The report channel with its page frame.
//
// Records are written with ASA carriage control; the first character of
// each record is rendered in the file as follows (one line per record,
// lines end in LF):
//   ' '  the record's text on the next line;
//   '0'  one empty line, then the text;
//   '1'  a form feed (byte 0x0C) directly before the text, which starts a
//        new page on a printer; the very first page of the file gets none;
//   '+'  overprinting has no form in a plain text file: the text stands on
//        a line of its own (the engine writes no such record);
//   any other character is taken as a blank control and dropped with it,
//   and an empty record is an empty line.
// The channel counts nothing; the page frame (KOPFZ, ZEILEN) does.
#pragma once

#include <string>
#include <string_view>

#include "io/fields.h"
#include "io/outfile.h"

namespace kamir {

// Page frame state: page number, line count and the header texts.
struct PageFrame {
    static constexpr int PAGELEN = 59;
    int PAGENO = 0;
    int LINECT = 0;
    std::string BEARBEITER;  // 65 characters
    std::string PROJEKT;     // 65 characters
    std::string DATUM;       // 20 characters read, 15 printed
};

class Report {
public:
    bool open(const std::string& path)
    {
        at_start_ = true;
        return file_.open(path);
    }
    // False when bytes were lost (a write or the close failed).
    bool close() { return file_.close(); }
    bool is_open() const { return file_.is_open(); }

    // Writes one record, carriage control first. Without an open file the
    // record is dropped (a run that could not open its report).
    void put(std::string_view record);
    void put(const io::Rec& r) { put(std::string_view(r.str())); }
    void empty() { put(std::string_view()); }

    PageFrame frame;

private:
    io::OutFile file_;
    bool at_start_ = true;
    std::string line_;  // the record being written, its room kept for the next
};

// New report page: PAGENO + 1, the seven header records, LINECT := 7.
void KOPFZ(Report& rep);

// Counts n lines just written; a count above PAGELEN starts a new page.
void ZEILEN(Report& rep, int n);

// Adds a heading block's fixed count without a page test.
inline void count_lines(Report& rep, int n) { rep.frame.LINECT += n; }

// New page when a closing block of k lines would not fit.
inline void need_lines(Report& rep, int k)
{
    if (rep.frame.LINECT + k > PageFrame::PAGELEN) KOPFZ(rep);
}

}  // namespace kamir
