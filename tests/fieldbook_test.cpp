// Import of digital-level recordings: reduction of every method in both
// formats, the checks (each with a case that fails it), forward and back
// runs, and the written records read by the engine.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fieldbook/importer.h"
#include "fieldbook_fixtures.h"
#include "support.h"

namespace kamir::test {
namespace {

using namespace fieldbook;

ImportResult import_one(const std::string& content, const ImportOptions& opt = {}, const std::string& name = "feld.dat")
{
    return import_recordings({{name, content}}, opt);
}

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

struct MethodCase {
    const char* title;
    std::string content;
    const char* record;  // expected record, worked out by hand beside the fixture
    int setups;
};

TEST(FieldbookImport, EveryMethodInBothFormatsReducesToTheHandComputedRecord)
{
    const std::vector<MethodCase> cases = {
        {"BF GSI-8", kGsiBF, "   1 1001        1002              -0.40290   0.10980", 2},
        {"BFFB GSI-16", kGsiBFFB, "   1 2001        2002              -0.60244   0.07550", 2},
        {"aBFFB GSI-8", kGsiABFFB, "   1 3001        3002               0.99998   0.10000", 2},
        {"BBFF M5", m5_bbff(), "   1 4001        4002               1.48893   0.04550", 2},
        {"aBF M5", m5_abf(), "   1 5001        5002              -0.10000   0.11700", 2},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.title);
        const ImportResult r = import_one(c.content);
        EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(levelling_record_text(r.records[0]), c.record);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0].setups, c.setups);
    }
}

TEST(FieldbookImport, LineEndsCrLfAndCrReadAlike)
{
    for (const char* end : {"\r\n", "\r"}) {
        std::string text;
        for (const char* p = kGsiBF; *p; ++p) text += *p == '\n' ? std::string(end) : std::string(1, *p);
        const ImportResult r = import_one(text);
        EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(levelling_record_text(r.records[0]), "   1 1001        1002              -0.40290   0.10980");
    }
}

TEST(FieldbookImport, SeveralLinesInOneFileAndNumbering)
{
    ImportOptions opt;
    opt.first_number = 17;
    const ImportResult r = import_one(std::string(kGsiBF) + kGsiABFFB, opt);
    EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].nr, 17);
    EXPECT_EQ(r.records[1].nr, 18);
    EXPECT_EQ(r.records[1].from, "3001");
}

// Each check with a recording that fails it: the exit code, whether and
// how the record is written, and the file line the protocol names.
// m5_abf() with the two readings of set-up 2 in the order back, fore.
std::string aBF_setup2_back_first()
{
    const std::string fore = m5_line(5, "KD1", "5002", {{"Rf", "1.80000", "m"}, {"HD", "28.00", "m"}});
    const std::string back = m5_line(6, "KD1", "51", {{"Rb", "1.20000", "m"}, {"HD", "29.00", "m"}});
    return replaced(m5_abf(), fore + back, back + fore);
}

struct FailureCase {
    const char* title;
    std::string content;
    int exit_code;
    int records;         // written records
    bool struck;         // the record is written struck
    const char* where;   // "feld.dat, Zeile N" named in the protocol
    const char* phrase;  // part of the message
};

TEST(FieldbookImport, EveryCheckHasACaseThatFailsIt)
{
    const std::vector<FailureCase> cases = {
        // B2 of set-up 2 read 0.8 mm higher: dh2 = 0.87730 - 1.90004 = -1.02274,
        // dh1 - dh2 = -1.02360 + 1.02274 = -0.86 mm, over 0.5 mm.
        {"station difference", replaced(kGsiBFFB, "335.08+0000000000087652", "335.08+0000000000087730"), 1, 1, true,
         "feld.dat, Zeile 11", "Differenz der beiden Hoehenunterschiede -0.86 mm"},
        // The end height edited by 0.1 mm.
        {"instrument height", replaced(kGsiBF, "83...8+09959710", "83...8+09959720"), 1, 1, true,
         "feld.dat, Zeile 8", "Hoehe des Geraets 99.59720"},
        // The running line length edited: 110.8 m against 109.8 m read.
        {"instrument length", replaced(kGsiBF, "574..0+00109800", "574..0+00110800"), 1, 1, true,
         "feld.dat, Zeile 8", "Laenge der Linie des Geraets 110.80000"},
        // M5 end difference edited.
        {"instrument Sh", replaced(m5_bbff(), "1.48893", "1.48993"), 1, 1, true, "feld.dat, Zeile 12",
         "Hoehenunterschied des Geraets 1.48993"},
        // The instrument counts three set-ups, two are in the file.
        {"set-up count", replaced(kGsiBF, "43....+00000002", "43....+00000003"), 1, 0, false,
         "feld.dat, Zeile 9", "Datensaetze fehlen"},
        // Set-up 1 of the aBF line dropped: the line would start on the turning
        // point 51, not on 5001 of the start height.
        {"missing set-up", replaced(replaced(m5_abf(), m5_line(3, "KD1", "5001", {{"Rb", "1.50000", "m"}, {"HD", "30.00", "m"}}), ""),
                                    m5_line(4, "KD1", "51", {{"Rf", "1.00000", "m"}, {"HD", "30.00", "m"}, {"Z", "300.50000", "m"}}), ""),
         1, 0, false, "feld.dat, Zeile 4", "die Anfangshoehe gilt fuer Punkt 5001"},
        // aBF set-up 2 read back first (BF) instead of fore first (FB).
        {"order of sights", aBF_setup2_back_first(), 1, 1, true, "feld.dat, Zeile 6",
         "Reihenfolge BF, Methode aBF verlangt FB"},
        // A reading word with letters in its data.
        {"malformed word", replaced(kGsiBF, "331.08+00098760", "331.08+0009x760"), 2, 0, false, "feld.dat, Zeile 6",
         "Wort 3 \"331.08+0009x760\": Zahlenwert nicht lesbar"},
        // A length word with an angle unit.
        {"units digit", replaced(kGsiBF, "32...0+00030100", "32...2+00030100"), 2, 0, false, "feld.dat, Zeile 6",
         "Einheitenziffer '2'"},
        {"unreadable M5 value", replaced(m5_bbff(), "2.22220", "2.2x220"), 2, 0, false, "feld.dat, Zeile 6",
         "Wert 3 (Spalten 50-71)"},
        {"line end missing", replaced(kGsiBF, "410009+?......3 42....+00000L01 43....+00000002\n", ""), 1, 0, false,
         "feld.dat, Zeile 8", "Linienende fehlt"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.title);
        const ImportResult r = import_one(c.content);
        const std::string protocol = r.protocol.text();
        EXPECT_EQ(r.exit_code(), c.exit_code) << protocol;
        ASSERT_EQ(static_cast<int>(r.records.size()), c.records) << protocol;
        if (c.records > 0) {
            EXPECT_EQ(r.records[0].struck, c.struck);
        }
        EXPECT_NE(protocol.find(c.where), std::string::npos) << protocol;
        EXPECT_NE(protocol.find(c.phrase), std::string::npos) << protocol;
    }
}

TEST(FieldbookImport, StruckRecordCarriesItsMarkInColumns54To58)
{
    LevellingOutput rec{3, "A1", "B2", 1.5, 0.25, true};
    const std::string text = levelling_record_text(rec);
    EXPECT_EQ(text, "   3 A1          B2                 1.50000   0.25000PRUEF");
    EXPECT_EQ(text.substr(53, 5), "PRUEF");
}

TEST(FieldbookImport, StationToleranceIsSettable)
{
    // The -0.86 mm station difference of the case above passes a tolerance of 1 mm.
    ImportOptions opt;
    opt.reduction.station_tolerance = 0.001;
    const ImportResult r = import_one(replaced(kGsiBFFB, "335.08+0000000000087652", "335.08+0000000000087730"), opt);
    EXPECT_EQ(r.exit_code(), 1);  // the instrument's 571/572 values still disagree with the edited reading
    EXPECT_EQ(r.protocol.text().find("Differenz der beiden Hoehenunterschiede"), std::string::npos);
}

TEST(FieldbookImport, UnknownWordIndexIsListedAndSkipped)
{
    const ImportResult r = import_one(replaced(kGsiBF, "110002+00001001 83...8+10000000", "110002+00001001 95...8+00002150 83...8+10000000"));
    EXPECT_EQ(r.exit_code(), 0);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_NE(r.protocol.text().find("feld.dat, Zeile 2: Wort 2: Wortindex 95 unbekannt, uebersprungen"), std::string::npos)
        << r.protocol.text();
}

TEST(FieldbookImport, IntermediateSightsAndStruckReadingsStayOutOfTheLine)
{
    // An intermediate sight on 77 after set-up 1's back reading, with the
    // instrument's height 100 + 1.38720 - 2.50000 = 98.88720, and a fore
    // reading 1.23999 struck (code 4) and read again: the line is unchanged.
    std::string text = replaced(kGsiBF, "110004+00000001 32...0+00024800 332.08+00123450\n",
                                "110004+00000077 32...0+00012000 333.08+00250000 83...8+09888720\n"
                                "110004+00000001 32...0+00024800 332.08+00123999\n"
                                "410004+?......4\n"
                                "110004+00000001 32...0+00024800 332.08+00123450\n");
    const ImportResult r = import_one(text);
    EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(levelling_record_text(r.records[0]), "   1 1001        1002              -0.40290   0.10980");
    ASSERT_EQ(r.lines[0].intermediates.size(), 1u);
    EXPECT_EQ(r.lines[0].intermediates[0].point, "77");
    EXPECT_EQ(r.lines[0].intermediates[0].line, 4);
    EXPECT_NE(r.protocol.text().find("Zeile 5: Linie L01: gestrichene Ablesung auf Punkt 1"), std::string::npos);
    // The intermediate point's height edited by 1 mm is a disagreement.
    const ImportResult edited = import_one(replaced(text, "83...8+09888720", "83...8+09888820"));
    EXPECT_EQ(edited.exit_code(), 1);
    EXPECT_NE(edited.protocol.text().find("Zeile 4: PRUEFUNG NICHT BESTANDEN: Linie L01: Hoehe des Zwischenblicks des Geraets 98.88820"),
              std::string::npos)
        << edited.protocol.text();
}

TEST(FieldbookImport, InterruptedLineContinuedInAnotherFileIsOneLine)
{
    // kGsiBF ended after set-up 1 (the instrument's end block counts 1) and
    // continued in a second file.
    const std::string first =
        "410001+?......1 42....+00000L01 43....+000000BF\n"
        "110002+00001001 83...8+10000000\n"
        "110003+00001001 32...0+00025000 331.08+00138720\n"
        "110004+00000001 32...0+00024800 332.08+00123450\n"
        "110005+00000001 83...8+10015270 573..0+00000200 574..0+00049800\n"
        "410006+?......3 42....+00000L01 43....+00000001\n";
    const std::string second =
        "410001+?......2 42....+00000L01\n"
        "110006+00000001 32...0+00030100 331.08+00098760\n"
        "110007+00001002 32...0+00029900 332.08+00154320\n"
        "110008+00001002 83...8+09959710 573..0+00000400 574..0+00109800\n"
        "410009+?......3 42....+00000L01 43....+00000002\n";
    const ImportResult r = import_recordings({{"tag1.gsi", first}, {"tag2.gsi", second}}, {});
    EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(levelling_record_text(r.records[0]), "   1 1001        1002              -0.40290   0.10980");
    // An edited height in the second file is named by that file.
    const ImportResult edited =
        import_recordings({{"tag1.gsi", first}, {"tag2.gsi", replaced(second, "09959710", "09959810")}}, {});
    EXPECT_NE(edited.protocol.text().find("tag2.gsi, Zeile 4: PRUEFUNG NICHT BESTANDEN"), std::string::npos)
        << edited.protocol.text();
}

TEST(FieldbookImport, InterruptedM5LineIsOneLine)
{
    // m5_abf() interrupted after set-up 1 and continued in the same file.
    const std::string after_setup1 = m5_line(4, "KD1", "51", {{"Rf", "1.00000", "m"}, {"HD", "30.00", "m"}, {"Z", "300.50000", "m"}});
    const std::string text = replaced(m5_abf(), after_setup1,
                                      after_setup1 + m5_line(40, "TO", "End-Line  5", {}) + m5_line(41, "TO", "Cont-Line  5", {}));
    const ImportResult r = import_one(text);
    EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(levelling_record_text(r.records[0]), "   1 5001        5002              -0.10000   0.11700");
    // A continuation without a line of that name before it cannot be joined.
    EXPECT_EQ(import_one(replaced(text, "Cont-Line  5", "Cont-Line  6")).exit_code(), 2);
}

TEST(FieldbookImport, ForwardAndBackRunsInTwoFiles)
{
    const std::vector<SourceText> files = {{"hin.gsi", kGsiBF}, {"rueck.m5", m5_bf_back()}};
    // Difference -0.40290 + 0.40310 = 0.20 mm; tolerance 4 mm * sqrt(0.1098) = 1.33 mm.
    const ImportResult r = import_recordings(files, {});
    EXPECT_EQ(r.exit_code(), 0) << r.protocol.text();
    ASSERT_EQ(r.pairs.size(), 1u);
    EXPECT_NEAR(r.pairs[0].difference, 0.00020, 1e-9);
    EXPECT_NEAR(r.pairs[0].tolerance, 0.004 * 0.331361, 1e-8);
    ASSERT_EQ(r.records.size(), 2u);  // each run as measured
    EXPECT_EQ(levelling_record_text(r.records[1]), "   2 1002        1001               0.40310   0.10980");
    EXPECT_NE(r.protocol.text().find("Differenz 0.20 mm, Toleranz 1.33 mm"), std::string::npos);

    // k = 0.5 mm: tolerance 0.5 * 0.331361 = 0.166 mm < 0.20 mm.
    ImportOptions tight;
    tight.runs_k = 0.0005;
    const ImportResult failed = import_recordings(files, tight);
    EXPECT_EQ(failed.exit_code(), 1);
    ASSERT_EQ(failed.records.size(), 2u);
    EXPECT_TRUE(failed.records[0].struck && failed.records[1].struck);

    // Mean of the runs: (-0.40290 - 0.40310) / 2 = -0.40300; half the mean length 0.05490 km.
    ImportOptions mean;
    mean.mean_of_runs = true;
    const ImportResult m = import_recordings(files, mean);
    ASSERT_EQ(m.records.size(), 1u);
    EXPECT_EQ(levelling_record_text(m.records[0]), "   1 1001        1002              -0.40300   0.05490");
}

TEST(FieldbookImport, UnknownContentAndLongNamesWriteNothing)
{
    EXPECT_EQ(import_one("Hallo Welt\n").exit_code(), 2);
    const ImportResult r = import_one(replaced(kGsiBF, "110007+00001002 32", "*110007+000000000001002"));
    EXPECT_EQ(r.exit_code(), 2);
    EXPECT_TRUE(r.records.empty());
    // A 12-character point name does not fit the control file's columns.
    const std::string long_name = replaced(replaced(m5_bf_back(), m5_line(3, "KD1", "1001", {{"Rf", "0.59690", "m"}, {"HD", "54.90", "m"}}),
                                                    m5_line(3, "KD1", "HP1001XYZ123", {{"Rf", "0.59690", "m"}, {"HD", "54.90", "m"}})),
                                           m5_line(4, "KD1", "1001", {{"Sh", "0.40310", "m"}, {"Db", "54.90", "m"}, {"Df", "54.90", "m"}}), "");
    const ImportResult l = import_one(long_name);
    EXPECT_EQ(l.exit_code(), 2);
    EXPECT_TRUE(l.records.empty());
    EXPECT_NE(l.protocol.text().find("HP1001XYZ123 ist laenger als 11 Zeichen"), std::string::npos);
}

// The records go into a control file unchanged and the engine adjusts
// them: 1001 fixed at 100 m, 1002 from the forward and the back run of
// equal length, so H(1002) = 100 + (-0.40290 - 0.40310) / 2 = 99.59700.
TEST(FieldbookImport, ImportedRecordsAdjustInAControlFile)
{
    const ImportResult r = import_recordings({{"hin.gsi", kGsiBF}, {"rueck.m5", m5_bf_back()}}, {});
    ASSERT_EQ(r.records.size(), 2u);
    std::string control =
        "Anna Muster\nImport\n13.12.2026\n2\n2 0 0.05 0.9\n2 1 0 0.001 0 0 0\n0 0 0 1.0\n"
        "1001               100.0000 4   0.000000\n"
        "1002                99.0000 0   0.000000\n";
    for (const LevellingOutput& rec : r.records) control += levelling_record_text(rec) + "\n";
    ScratchDir dir;
    const std::string agl = dir.write("netz.agl", control);
    const EngineRun run = run_engine(argtext(agl, dir.path("netz.aus")));
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.message;
    const std::string results = read_file(dir.path("netz.aus") + ".HTB");
    EXPECT_NE(results.find("99.5970"), std::string::npos) << results;
}

TEST(FieldbookImport, ConsoleProgramExitCodesAndOutputs)
{
    ScratchDir dir;
    const std::string good = dir.write("hin.gsi", kGsiBF);
    const std::string bad = dir.write("bad.gsi", replaced(kGsiBF, "331.08+00098760", "331.08+0009x760"));
    const std::string out = dir.path("out.txt"), prot = dir.path("prot.txt");
    const std::string exe = KAMIR_IMPORT_PATH;
    auto run = [&](const std::string& args) {
        const int rc = std::system((exe + " " + args + " >" + out + " 2>" + dir.path("err.txt")).c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    EXPECT_EQ(run("--protokoll " + prot + " " + good), 0);
    EXPECT_EQ(read_file(out), "   1 1001        1002              -0.40290   0.10980\n");
    EXPECT_NE(read_file(prot).find("Alle Pruefungen bestanden."), std::string::npos);
    EXPECT_EQ(run(bad), 2);
    EXPECT_EQ(read_file(out), "");
    EXPECT_NE(read_file(dir.path("err.txt")).find("bad.gsi, Zeile 6: FEHLER: Wort 3"), std::string::npos);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(read_file(out).find("--stationsdifferenz"), std::string::npos);
    EXPECT_EQ(run("--k"), 64);
    // The protocol never overwrites a recording.
    EXPECT_EQ(run("--protokoll " + good + " " + good), 64);
    EXPECT_EQ(read_file(good), kGsiBF);
}

}  // namespace
}  // namespace kamir::test

namespace kamir::test {
namespace {

// Every prefix of every recording (a file cut off anywhere, a lone "*"
// line) is read without a crash: either records with a passed or failed
// check, or a read error and nothing written.
TEST(FieldbookImport, CutOffRecordingsNeverCrashAndWriteNothingWhenUnreadable)
{
    for (const std::string& full : {std::string(kGsiBF), std::string(kGsiBFFB), m5_bbff(), m5_abf(),
                                    std::string(kGsiBF).insert(48, "*\n")}) {
        for (std::size_t n = 0; n <= full.size(); ++n) {
            const fieldbook::ImportResult r = fieldbook::import_recordings({{"cut.dat", full.substr(0, n)}}, {});
            const int code = r.exit_code();
            ASSERT_TRUE(code == 0 || code == 1 || code == 2) << n;
            if (code == 2) {
                ASSERT_TRUE(r.records.empty()) << n;
            }
            if (n < full.size() / 2) {
                ASSERT_NE(code, 0) << full.substr(0, n);  // half a line is never a full pass
            }
        }
    }
}

}  // namespace
}  // namespace kamir::test
