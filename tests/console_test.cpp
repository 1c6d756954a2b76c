// Console mode driven through injected keyboard and screen.
#include <gtest/gtest.h>

#include <string>

#include "kamir/kamir.h"
#include "support.h"

using kamir::test::ScratchDir;
using kamir::test::read_file;
using kamir::test::run_engine;

namespace {

// A control file whose scan succeeds; the run ends in a later step.
const char* const kControl = "B\nP\nD\n2\n2 0 0.05 0.9\n0 0 0 0 0 0 0\n0 0 0 1.0\n"
                             "P1                 100.0000 1\nP2                 101.0000 1\n";

TEST(ConsoleMode, AsksForMissingFilesAndShowsBannerAndCapacities)
{
    ScratchDir dir;
    const std::string ctl = dir.write("c.agl", kControl);
    const std::string rep = dir.path("r.aus");
    // First a name that does not exist, then the real one; report name; Enter.
    const std::string keys = dir.path("nix.agl") + "\n" + ctl + "\n" + rep + "\n\n";
    // A single blank as argument text leaves the first field blank, which selects console mode;
    // the keyboard lines answer the questions in order.
    auto run = run_engine(" ", keys);
    const std::string& s = run.screen;
    const std::string ask_in = "          WIE LAUTET IHRE EINGABE-DATEI ? \n\n";
    ASSERT_NE(s.find(ask_in), std::string::npos);
    // Each answer is echoed after one blank; a missing input file brings its notice and then the
    // same question again.
    EXPECT_NE(s.find(ask_in + " " + dir.path("nix.agl") + "\n          EINGABE-DATEI EXISTIERT NICHT ! \n" + ask_in +
                     " " + ctl + "\n"),
              std::string::npos);
    EXPECT_NE(s.find("          WIE LAUTET IHRE AUSGABE-DATEI ? \n\n"), std::string::npos);
    EXPECT_NE(s.find("**** VERSION 1.3(DYNAMISCH) RELEASE: APRIL 2008 ***"), std::string::npos);
    EXPECT_NE(s.find("               MAX. NEU- UND STOCH. ANSCHLUSSPUNKTE  =   3\n"), std::string::npos);
    // The first capacity display shows 0 coordinates.
    EXPECT_NE(s.find("               DIE VON BETREFF. DATEI GELESEN WERDEN =   0\n"), std::string::npos);
    EXPECT_NE(s.find("                        WEITER MIT  \" ENTER \"\n"), std::string::npos);
    EXPECT_NE(s.find("    B E G I N N   DER   BERECHNUNGEN       \n"), std::string::npos);
    EXPECT_NE(s.find(" ... EINLESEN DER STEUERPARAMETER U. HOEHEN\n"), std::string::npos);
    EXPECT_TRUE(kamir::test::file_exists(rep));
}

TEST(ConsoleMode, OverwriteQuestion)
{
    ScratchDir dir;
    const std::string ctl = dir.write("c.agl", kControl);
    const std::string old = dir.write("old.aus", "OLD REPORT");
    const std::string other = dir.path("other.aus");
    const std::string question = "          AUSGABE-DATEI EXISTIERT BEREITS \n"
                                 "             Ueberschreiben ?  (J,N)     \n\n";

    // "N": asked for another name; the old report stays untouched.
    auto no = run_engine(" ", ctl + "\n" + old + "\nN\n" + other + "\n\n");
    EXPECT_NE(no.screen.find(question + "          WIE LAUTET IHRE AUSGABE-DATEI ? \n"), std::string::npos);
    EXPECT_EQ(read_file(old), "OLD REPORT");
    EXPECT_TRUE(kamir::test::file_exists(other));

    // "j": the existing report is overwritten.
    auto yes = run_engine(" ", ctl + "\n" + old + "\nj\n\n");
    EXPECT_NE(yes.screen.find(question), std::string::npos);
    EXPECT_EQ(read_file(old).find("OLD REPORT"), std::string::npos);
}

TEST(ConsoleMode, EndOfKeyboardInputStopsInsteadOfAskingForever)
{
    // Only one keyboard line, naming a file that does not exist: once the keys run out the
    // question is not repeated and the run ends as stopped.
    auto run = run_engine(" ", "/nowhere/none.agl\n");
    EXPECT_EQ(run.outcome.status, KAMIR_STOPPED);
}

TEST(LibraryMode, WritesNothingToTheScreen)
{
    ScratchDir dir;
    const std::string ctl = dir.write("c.agl", kControl);
    // The argument text fills the fields, so the run is in library mode; neither banner, progress
    // lines nor capacity display reach the screen.
    auto run = run_engine(kamir::test::argtext(ctl, dir.path("r.aus")));
    EXPECT_EQ(run.screen.find("VERSION"), std::string::npos);
    EXPECT_EQ(run.screen.find("..."), std::string::npos);
    EXPECT_EQ(run.screen.find("MAXIMAL"), std::string::npos);
}

TEST(LibraryMode, ReportThatCannotBeCreatedIsAFileError)
{
    ScratchDir dir;
    const std::string ctl = dir.write("c.agl", kControl);
    // The report's folder does not exist; the file error's message names the report.
    auto run = run_engine(kamir::test::argtext(ctl, dir.path("no/such/folder/r.aus")));
    EXPECT_EQ(run.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_NE(run.outcome.message.find("r.aus"), std::string::npos);
}

}  // namespace

namespace {

TEST(LibraryMode, NeverWritesOverItsInputFiles)
{
    ScratchDir dir;
    const std::string ctl = dir.write("c.agl", kControl);
    // A coordinate file holding only its type line.
    const std::string koo = dir.write("k.koo", "1\n");
    // Report named like the control file, or like the coordinate file.
    auto same = run_engine(kamir::test::argtext(ctl, ctl, koo));
    EXPECT_EQ(same.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_EQ(read_file(ctl), kControl);
    auto coords = run_engine(kamir::test::argtext(ctl, koo, koo));
    EXPECT_EQ(coords.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_EQ(read_file(koo), "1\n");
    // A control file named like the results file stays untouched.
    const std::string htb_ctl = dir.write("r.aus.HTB", kControl);
    run_engine(kamir::test::argtext(htb_ctl, dir.path("r.aus")));
    EXPECT_EQ(read_file(htb_ctl), kControl);
}

}  // namespace
