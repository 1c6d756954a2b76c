// One computation through the core, with the stand-in engines and the real
// engine library: verdicts, the engine's own message, the summary and the
// inputs that are never touched.
#include "computation.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// SetUp records the current folder and TearDown returns to it, so any change of the working
// directory during one computation does not carry into the next test; each test also gets its own
// scratch folder.
class Computation : public ::testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }

    ScratchFolder dir_;
    fs::path start_;
};

// Each mode file holds its mode word as the first line, which the fake engine reads to decide how
// the run ends; each case pairs a mode and an engine folder with the verdict and text that
// runComputation must give.
TEST_F(Computation, FakeEngineVerdictsAndSummary)
{
    for (const char* mode : {"FINISH", "STOP", "EMPTY", "SILENT"})
        writeFile(dir_ / (std::string(mode) + ".agl"), std::string(mode) + "\n");
    const std::string report = dir_ / "netz.aus";
    struct Case {
        const char* mode;
        const char* engineFolder;
        RunVerdict verdict;
        std::string text;
    };
    // The engine's message embeds the full control path, because the fake engine builds it from
    // the first field it receives, so the expected text is composed the same way.
    const std::string stopReason = "Abbruch in " + (dir_ / "STOP.agl") + ", Zeile 1: STOP verlangt";
    const Case cases[] = {
        {"FINISH", FAKE_ENGINE_DIR, RunVerdict::Finished,
         "Berechnungen abgeschlossen.\n\nGlobaltest angenommen (Irrtumswahrscheinlichkeit 5 %)\nsigma0 = 1.02"},
        // Without the engine's summary: the files this run wrote.
        {"FINISH", NO_SUMMARY_ENGINE_DIR, RunVerdict::Finished,
         "Berechnungen abgeschlossen.\n\nGeschriebene Dateien:\n" + report},
        {"STOP", FAKE_ENGINE_DIR, RunVerdict::Failed,
         "Bei der Berechnung ist ein Fehler aufgetreten.\n\n" + stopReason},
        {"EMPTY", FAKE_ENGINE_DIR, RunVerdict::Failed, "Bei der Berechnung ist ein Fehler aufgetreten."},
        {"SILENT", FAKE_ENGINE_DIR, RunVerdict::Failed, "Fehler beim Zugriff auf die Ausgabedatei."},
    };
    for (const Case& c : cases) {
        // The report is removed before each case so that a report written by an earlier case
        // cannot make the SILENT or EMPTY case look as if this run wrote it.
        fs::remove(report);
        // The run's names are given as control, coordinates and report; an empty coordinate name
        // means none is used.
        const RunOutcome outcome = runComputation({dir_ / (std::string(c.mode) + ".agl"), "", report}, c.engineFolder);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.mode;
        EXPECT_EQ(outcome.text, c.text) << c.mode;
    }
}

TEST_F(Computation, OldReportNeverPassesForThisRun)
{
    writeFile(dir_ / "silent.agl", "SILENT\n");
    const std::string report = dir_ / "netz.aus";
    // A report from an earlier run already exists and SILENT writes none, so only a check that
    // this run produced the report can yield Failed here.
    writeFile(report, "ALTER BERICHT\n");
    const RunOutcome outcome = runComputation({dir_ / "silent.agl", "", report}, FAKE_ENGINE_DIR);
    EXPECT_EQ(outcome.verdict, RunVerdict::Failed);
    EXPECT_EQ(outcome.text, "Fehler beim Zugriff auf die Ausgabedatei.");
}

TEST_F(Computation, InputsAreNeverTouched)
{
    // The stand-in would write anything it is given: the refusal must come
    // before the engine is called.
    writeFile(dir_ / "finish.agl", "FINISH\n");
    writeFile(dir_ / "netz.koo", "HP1 1 2\n");
    // Each case names one of the two inputs as the report. The refusal must name that file, and
    // the missing "<report>.call" trace shows that the engine was never entered.
    for (const std::string& report : {dir_ / "finish.agl", dir_ / "netz.koo"}) {
        const RunOutcome outcome = runComputation({dir_ / "finish.agl", dir_ / "netz.koo", report}, FAKE_ENGINE_DIR);
        EXPECT_EQ(outcome.verdict, RunVerdict::Refused);
        EXPECT_NE(outcome.text.find(report), std::string::npos) << outcome.text;
        EXPECT_FALSE(fs::exists(report + ".call"));
    }
    // Both inputs must keep their exact contents after both refusals.
    EXPECT_EQ(readFile(dir_ / "finish.agl"), "FINISH\n");
    EXPECT_EQ(readFile(dir_ / "netz.koo"), "HP1 1 2\n");
}

TEST_F(Computation, MissingLibraryIsNamed)
{
    writeFile(dir_ / "finish.agl", "FINISH\n");
    // The engine folder "leer" holds no library, so the run is refused before any engine call. The
    // expected name goes through nativeName so that separators match the platform's spelling.
    const RunOutcome outcome = runComputation({dir_ / "finish.agl", "", dir_ / "netz.aus"}, dir_ / "leer");
    EXPECT_EQ(outcome.verdict, RunVerdict::Refused);
    EXPECT_EQ(outcome.text, "Fehler! Datei " + nativeName(dir_ / "leer/" + engineFileName) + " kann nicht geladen werden!");
}

TEST_F(Computation, RealEngineFinishesAndFails)
{
    const std::string control = dir_ / "netz.agl";
    // The real engine runs on an example network copied into the scratch folder, so the example
    // itself is never overwritten.
    fs::copy_file(KAMIR_EXAMPLES "/levelling-free.agl", control);
    const std::string report = dir_ / "netz.aus";
    const RunOutcome finished = runComputation({control, "", report}, KAMIR_ENGINE_DIR);
    EXPECT_EQ(finished.verdict, RunVerdict::Finished) << finished.text;
    // An rfind at position 0 is a prefix test: the text must begin with the completion sentence,
    // whatever summary follows it.
    EXPECT_EQ(finished.text.rfind("Berechnungen abgeschlossen.\n\n", 0), 0u) << finished.text;
    EXPECT_FALSE(finished.summary.empty());
    EXPECT_NE(readFile(report).find("HP1001"), std::string::npos);

    // A report folder that does not exist: the engine says which file.
    const std::string unwritable = nativeName(dir_ / "fehlt/netz.aus");
    // Only the report's folder is missing, so the control file is the same as above and the
    // failure must come from the report alone.
    const RunOutcome failed = runComputation({control, "", unwritable}, KAMIR_ENGINE_DIR);
    EXPECT_EQ(failed.verdict, RunVerdict::Failed);
    EXPECT_NE(failed.text.find(unwritable), std::string::npos) << failed.text;
}
