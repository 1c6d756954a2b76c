// Page header, line counting and the carriage-control rendering.
#include <gtest/gtest.h>

#include <string>

#include "core/report.h"
#include "support.h"

using namespace kamir;
using kamir::test::ScratchDir;
using kamir::test::read_file;

namespace {

std::string header_text(const std::string& page3, const std::string& date15)
{
    // The seven header records as rendered: control characters removed.
    return std::string(79, '-') + "\n" + "BEARBEITER : " + "Anna Muster" + std::string(54, ' ') + "\n" +
           "PROJEKT    : " + "Netz Nord" + std::string(56, ' ') + "\n" + "BERECHNUNGSDATUM : " + date15 +
           std::string(33, ' ') + "SEITE : " + page3 + "\n" + std::string(78, '-') + "\n\n\n";
}

struct Frame {
    ScratchDir dir;
    Report rep;
    std::string path = dir.path("r.aus");
    Frame()
    {
        rep.open(path);
        rep.frame.BEARBEITER = io::fit("Anna Muster", 65);
        rep.frame.PROJEKT = io::fit("Netz Nord", 65);
        rep.frame.DATUM = io::fit("01.02.2026 und mehr", 20);
    }
    std::string text()
    {
        rep.close();
        return read_file(path);
    }
};

TEST(PageFrame, HeaderRecordsAndFirstPage)
{
    Frame f;
    KOPFZ(f.rep);
    EXPECT_EQ(f.rep.frame.PAGENO, 1);
    EXPECT_EQ(f.rep.frame.LINECT, 7);
    KOPFZ(f.rep);
    // The first page gets no form feed, the second one does; the date
    // shows its first 15 characters; the closing rule loses its first
    // dash as carriage control.
    EXPECT_EQ(f.text(), header_text("  1", "01.02.2026 und ") + "\f" + header_text("  2", "01.02.2026 und "));
}

TEST(PageFrame, FiftyThirdListLineIsFollowedByTheNextHeader)
{
    Frame f;
    KOPFZ(f.rep);
    for (int k = 1; k <= 53; ++k) {
        f.rep.put(io::Rec(" line ") << io::I(2, k));
        ZEILEN(f.rep, 1);
        if (k < 53) {
            EXPECT_EQ(f.rep.frame.PAGENO, 1) << k;
        }
    }
    EXPECT_EQ(f.rep.frame.PAGENO, 2);
    EXPECT_EQ(f.rep.frame.LINECT, 7);
    const std::string t = f.text();
    // Line 53 still stands on page 1, directly before the form feed.
    EXPECT_NE(t.find("line 53\n\f"), std::string::npos);
}

TEST(PageFrame, PageNumbersAbove999ShowAsterisks)
{
    Frame f;
    f.rep.frame.PAGENO = 999;
    KOPFZ(f.rep);
    EXPECT_NE(f.text().find("SEITE : ***\n"), std::string::npos);
}

TEST(PageFrame, CarriageControlRendering)
{
    Frame f;
    f.rep.put(" blank control");
    f.rep.put("0zero control");
    f.rep.empty();
    f.rep.put("1new page");
    f.rep.put("-dash taken as blank control");
    f.rep.put("+overprint");
    EXPECT_EQ(f.text(), "blank control\n\nzero control\n\n\fnew page\ndash taken as blank control\noverprint\n");
}

TEST(PageFrame, NeedLinesStartsANewPageOnlyWhenTheBlockDoesNotFit)
{
    Frame f;
    KOPFZ(f.rep);
    f.rep.frame.LINECT = 55;
    need_lines(f.rep, 4);  // 59 still fits
    EXPECT_EQ(f.rep.frame.PAGENO, 1);
    need_lines(f.rep, 5);
    EXPECT_EQ(f.rep.frame.PAGENO, 2);
}

}  // namespace
