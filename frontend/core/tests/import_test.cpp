// The import of recordings and the loop check as the front end calls them:
// the records of small hand-written recordings, their writing into a file
// of the user's choice or into the control file, and every refusal that
// keeps a file as it was.
#include "loopcheck.h"
#include "recordingimport.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

namespace {

// GSI-8, method BF, one set-up each, written by hand with the instrument's
// heights (word 83) and distance sums (573, 574):
//   forward 1001 -> 1002: back 1.38720 (25.0 m), fore 1.23450 (24.8 m)
//     dh = 1.38720 - 1.23450 = +0.15270 m, length 49.8 m = 0.04980 km,
//     height 100.00000 + 0.15270 = 100.15270
//   back 1002 -> 1001: back 1.23460 (24.0 m), fore 1.38720 (25.0 m)
//     dh = -0.15260 m, length 0.04900 km, height 100.00010
//   forward + back = +0.10 mm; k = 4 mm: 4·sqrt((0.0498 + 0.0490)/2) = 0.89 mm.
const std::string forwardRun =
    "410001+?......1 42....+00000L01 43....+000000BF\n"
    "110002+00001001 83...8+10000000\n"
    "110003+00001001 32...0+00025000 331.08+00138720\n"
    "110004+00001002 32...0+00024800 332.08+00123450\n"
    "110005+00001002 83...8+10015270 573..0+00000200 574..0+00049800\n"
    "410006+?......3 42....+00000L01 43....+00000001\n";
// Same layout as the forward run, with the points swapped and line L02; its readings are those
// traced above for the back run 1002 -> 1001.
const std::string backRun =
    "410001+?......1 42....+00000L02 43....+000000BF\n"
    "110002+00001002 83...8+10015270\n"
    "110003+00001002 32...0+00024000 331.08+00123460\n"
    "110004+00001001 32...0+00025000 332.08+00138720\n"
    "110005+00001001 83...8+10000010 573..0-00001000 574..0+00049000\n"
    "410006+?......3 42....+00000L02 43....+00000001\n";

// The records of the two runs as control-file lines (I4,1X,A11,1X,A11,F15.5,F10.5).
const std::string forwardRecord = "1001        1002               0.15270   0.04980";
// The back run's minus sign takes the place of a leading blank in the F15.5 height field, so both
// records have the same width.
const std::string backRecord = "1002        1001              -0.15260   0.04900";

// A control file with the accuracy model on (IMODNIV 1) and one record,
// number 7, 1001 -> 1002 = +0.15300 over 0.05 km.
std::string controlFile(const char* modelLine = "1 1 0 0.001 0 0 0", const char* end = "\n")
{
    // The sixth line holds the record count, here 1, followed by the accuracy-model flag. The end
    // argument lets a test write the file with CRLF line ends.
    std::string text;
    for (const char* line : {"Feldbuch", "Import", "13.12.2026", "2", "2 0 0.05 0.9", modelLine, "0 0 0 1.0",
                             "1001               100.0000 4   0.000000", "1002                99.0000 0   0.000000",
                             "   7 1001        1002               0.15300   0.05000"})
        text += std::string(line) + end;
    return text;
}

// Answers are taken in order, and an empty queue answers no. beforeAnswer runs after a question is
// recorded and before it is answered, so a test can change files while the question is open. Every
// question, message and target request is recorded for the checks.
class ScriptedDialogue final : public ImportDialogue {
public:
    bool ask(const std::string& question) override
    {
        questions.push_back(question);
        if (beforeAnswer)
            beforeAnswer();
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void tell(const std::string& message, bool error) override { messages.push_back({message, error}); }
    std::optional<std::string> chooseTarget() override
    {
        ++targetRequests;
        return target;
    }

    std::deque<bool> answers;
    std::function<void()> beforeAnswer;
    std::optional<std::string> target;
    std::vector<std::string> questions;
    std::vector<std::pair<std::string, bool>> messages;
    int targetRequests = 0;
};

// Writes both recordings into a fresh scratch folder; the forward text can be replaced to inject
// one fault, while the back run stays correct.
struct Recordings {
    ScratchFolder dir;
    std::string forward = dir / "hin.gsi", back = dir / "rueck.gsi";
    Recordings(const std::string& forwardText = forwardRun)
    {
        writeFile(forward, forwardText);
        writeFile(back, backRun);
    }
    ImportPreview preview(ImportTolerances t = defaultTolerances()) const { return previewImport({forward, back}, t); }
};

// Replaces the first occurrence of from, so that exactly one word of a recording is changed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(RecordingImport, DefaultsAreTheConsoleProgramsOptions)
{
    // The values are compared within 1e-12 instead of exactly, because they are floating-point
    // numbers.
    const ImportTolerances t = defaultTolerances();
    EXPECT_TRUE(std::abs(t.stationMillimetres - 0.5) < 1e-12);
    EXPECT_TRUE(std::abs(t.kMillimetres - 4.0) < 1e-12);
    EXPECT_FALSE(t.meanOfRuns);
}

TEST(RecordingImport, RecordsAreTheHandReductionOfBothRuns)
{
    const Recordings files;
    const ImportPreview p = files.preview();
    EXPECT_EQ(p.verdict, ImportVerdict::Passed) << p.protocol;
    // recordLines(1) numbers the records from 1, right-aligned in four places with a blank before
    // each record.
    EXPECT_EQ(p.recordLines(1), "   1 " + forwardRecord + "\n   2 " + backRecord + "\n");
    EXPECT_NE(p.protocol.find("Differenz 0.10 mm, Toleranz 0.89 mm"), std::string::npos) << p.protocol;
    EXPECT_TRUE(p.protocol.ends_with("Alle Pruefungen bestanden.\n"));

    // The mean of the two runs: (0.15270 + 0.15260) / 2 = 0.15265 over half
    // the mean length, (0.0498 + 0.0490) / 4 = 0.02470 km.
    ImportTolerances mean = defaultTolerances();
    mean.meanOfRuns = true;
    EXPECT_EQ(files.preview(mean).recordLines(1), "   1 1001        1002               0.15265   0.02470\n");
}

TEST(RecordingImport, EachCheckThatFailsIsReported)
{
    struct Case {
        const char* name;
        std::string forward;
        ImportTolerances tolerances;
        ImportVerdict verdict;
        bool records;
    };
    ImportTolerances tightK = defaultTolerances();
    tightK.kMillimetres = 0.1;  // 0.1·sqrt(0.0494) = 0.02 mm < 0.10 mm
    // The cases: only the k tolerance is tightened; the instrument's height no longer matches the
    // reduced heights; and a letter inside a reading, which makes the recording unreadable, so no
    // records are produced.
    const Case cases[] = {
        {"forward/back beyond k", forwardRun, tightK, ImportVerdict::CheckFailed, true},
        {"instrument's height edited", replaced(forwardRun, "10015270 573", "10015290 573"), defaultTolerances(),
         ImportVerdict::CheckFailed, true},
        {"malformed word", replaced(forwardRun, "331.08+00138720", "331.08+0013X720"), defaultTolerances(),
         ImportVerdict::Unreadable, false},
    };
    for (const Case& c : cases) {
        const ImportPreview p = Recordings(c.forward).preview(c.tolerances);
        EXPECT_EQ(p.verdict, c.verdict) << c.name << "\n" << p.protocol;
        EXPECT_EQ(!p.records.empty(), c.records) << c.name;
        // Failed checks still produce records, but each one carries the PRUEF mark, and the
        // protocol states the failure.
        if (c.verdict == ImportVerdict::CheckFailed) {
            EXPECT_NE(p.recordLines(1).find("PRUEF"), std::string::npos) << c.name;
            EXPECT_NE(p.protocol.find("PRUEFUNG NICHT BESTANDEN"), std::string::npos) << c.name;
        }
    }
}

TEST(RecordingImport, MissingFileIsUnreadable)
{
    const Recordings files;
    // The second recording does not exist, so the whole import is unreadable and the protocol
    // names the file.
    const ImportPreview p = previewImport({files.forward, files.dir / "fehlt.gsi"}, defaultTolerances());
    EXPECT_EQ(p.verdict, ImportVerdict::Unreadable);
    EXPECT_TRUE(p.records.empty());
    EXPECT_NE(p.protocol.find("fehlt.gsi nicht lesbar"), std::string::npos) << p.protocol;
}

TEST(RecordingImport, SaveWritesTheRecordsWhereAllowed)
{
    const Recordings files;
    const ImportPreview passed = files.preview();
    const std::string target = files.dir / "linien.txt";
    ScriptedDialogue dialogue;
    dialogue.target = target;
    // Saving to a new file asks nothing, and the file gets exactly the record lines.
    ASSERT_TRUE(saveRecords(passed, {}, dialogue));
    EXPECT_EQ(readText(target), "   1 " + forwardRecord + "\n   2 " + backRecord + "\n");
    EXPECT_TRUE(dialogue.questions.empty());

    // Over the existing file only after a yes.
    writeFile(target, "alt\n");
    // An existing target is replaced only after a yes; after a no, both the result and the old
    // contents show that nothing was written.
    dialogue.answers = {false};
    EXPECT_FALSE(saveRecords(passed, {}, dialogue));
    EXPECT_EQ(readFile(target), "alt\n");
    dialogue.answers = {true};
    EXPECT_TRUE(saveRecords(passed, {}, dialogue));
    EXPECT_EQ(readText(target), "   1 " + forwardRecord + "\n   2 " + backRecord + "\n");
}

TEST(RecordingImport, SaveNeverLandsOnARecordingOrAnInput)
{
    const Recordings files;
    const std::string control = files.dir / "netz.agl", coords = files.dir / "netz.koo";
    writeFile(control, controlFile());
    writeFile(coords, "koo\n");
    for (const std::string& target : {files.forward, files.back, control, coords}) {
        const std::string before = readFile(target);
        ScriptedDialogue dialogue;
        dialogue.target = target;
        // Yes is queued for any question, so the refusal cannot come from a no. Each target is a
        // recording or an input; the file must stay unchanged and a single error message must ask
        // for another name.
        dialogue.answers = {true, true};
        EXPECT_FALSE(saveRecords(files.preview(), {control, coords, files.dir / "netz.aus"}, dialogue)) << target;
        EXPECT_EQ(readFile(target), before) << target;
        ASSERT_EQ(dialogue.messages.size(), 1u);
        EXPECT_TRUE(dialogue.messages[0].second);
        EXPECT_NE(dialogue.messages[0].first.find("anderen Namen"), std::string::npos);
    }
}

TEST(RecordingImport, FailedChecksWriteOnlyAfterAYesAndUnreadableNever)
{
    const Recordings failing(replaced(forwardRun, "10015270 573", "10015290 573"));
    const std::string target = failing.dir / "linien.txt";
    ScriptedDialogue no;
    no.target = target;
    // After failed checks, the question comes before the target is chosen: a no ends the save
    // without a target request and without a file.
    no.answers = {false};
    EXPECT_FALSE(saveRecords(failing.preview(), {}, no));
    EXPECT_EQ(no.targetRequests, 0);
    EXPECT_EQ(no.questions.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));

    ScriptedDialogue yes;
    yes.target = target;
    yes.answers = {true};
    EXPECT_TRUE(saveRecords(failing.preview(), {}, yes));
    // A yes writes the records anyway, with PRUEF placed right after the length column.
    EXPECT_NE(readText(target).find(std::string("0.04980") + "PRUEF"), std::string::npos) << readText(target);

    const Recordings unreadable(replaced(forwardRun, "331.08+00138720", "331.08+0013X720"));
    ScriptedDialogue any;
    any.target = target;
    any.answers = {true, true};
    const std::string control = unreadable.dir / "netz.agl";
    writeFile(control, controlFile());
    // Unreadable imports are refused by both save and append without a question or a target
    // request, and the control file keeps its contents.
    EXPECT_FALSE(saveRecords(unreadable.preview(), {}, any));
    EXPECT_FALSE(appendRecords(unreadable.preview(), control, any));
    EXPECT_TRUE(any.questions.empty());
    EXPECT_EQ(any.targetRequests, 0);
    EXPECT_EQ(readFile(control), controlFile());
}

TEST(RecordingImport, AppendNumbersOnAndRaisesTheRecordCount)
{
    // Runs once with LF and once with CRLF; the records are inserted after record 7 with the
    // file's own line end, while the following "GPS-Teil" line keeps its LF.
    for (const char* end : {"\n", "\r\n"}) {
        const Recordings files;
        const std::string control = files.dir / "netz.agl";
        writeFile(control, controlFile("1 1 0 0.001 0 0 0", end) + "GPS-Teil\n");
        ScriptedDialogue dialogue;
        dialogue.answers = {true};
        ASSERT_TRUE(appendRecords(files.preview(), control, dialogue));
        ASSERT_EQ(dialogue.questions.size(), 1u);
        // The new records continue the numbering after the last one, 7, as 8 and 9, and the count
        // in line six rises from 1 to 3.
        EXPECT_NE(dialogue.questions[0].find("2 Datensätze (Nr. 8 bis 9)"), std::string::npos) << dialogue.questions[0];
        EXPECT_NE(dialogue.questions[0].find("von 1 auf 3"), std::string::npos);
        // The count line raised, the two records below record 7, the rest as it was.
        const std::string expected = controlFile("3 1 0 0.001 0 0 0", end) + "   8 " +
                                     forwardRecord + end + "   9 " + backRecord + end + "GPS-Teil\n";
        EXPECT_EQ(readFile(control), expected) << "line end " << (end[0] == '\r' ? "CRLF" : "LF");
    }
}

TEST(RecordingImport, AppendedFileHoldsTheLoopsOfItsRecords)
{
    const Recordings files;
    const std::string control = files.dir / "netz.agl";
    writeFile(control, controlFile());
    ScriptedDialogue dialogue;
    dialogue.answers = {true};
    ASSERT_TRUE(appendRecords(files.preview(), control, dialogue));
    // Lines 7 (+0.15300), 8 (+0.15270), 9 (-0.15260) between 1001 and 1002:
    // two independent loops, with misclosures among 0.15300 - 0.15270 =
    // 0.30 mm, 0.15300 - 0.15260 = 0.40 mm and 0.15270 - 0.15260 = 0.10 mm.
    const LoopCheckOutcome loops = checkControlLoops(control, 4.0);
    ASSERT_TRUE(loops.readable) << loops.text;
    EXPECT_TRUE(loops.withinTolerance);
    EXPECT_NE(loops.text.find("Schleife 2"), std::string::npos) << loops.text;
    EXPECT_EQ(loops.text.find("Schleife 3"), std::string::npos) << loops.text;
    EXPECT_NE(loops.text.find("Widerspruch 0.40 mm"), std::string::npos) << loops.text;
}

TEST(RecordingImport, AppendRefusalsLeaveTheControlFileAsItWas)
{
    struct Case {
        const char* name;
        std::string control;
        std::deque<bool> answers;
        bool editMeanwhile;
        const char* why;  // in the message; empty: no message
    };
    const Case cases[] = {
        {"accuracy model off", controlFile("1 0 0 0.001 0 0 0"), {true}, false, "ohne Genauigkeitsmodell"},
        {"control file ends early", controlFile("2 1 0 0.001 0 0 0"), {true}, false, "nicht lesbar"},
        {"count as repeat form", controlFile("2*1 0 0.001 0 0 0"), {true}, false, "(INIV) steht in Zeile 6"},
        {"user says no", controlFile(), {false}, false, ""},
        {"edited during the question", controlFile(), {true}, true, "inzwischen geändert"},
    };
    for (const Case& c : cases) {
        const Recordings files;
        const std::string control = files.dir / "netz.agl";
        writeFile(control, c.control);
        ScriptedDialogue dialogue;
        dialogue.answers = c.answers;
        if (c.editMeanwhile)
            dialogue.beforeAnswer = [&] { writeFile(control, c.control + "bearbeitet\n"); };
        EXPECT_FALSE(appendRecords(files.preview(), control, dialogue)) << c.name;
        EXPECT_EQ(readFile(control), c.control + (c.editMeanwhile ? "bearbeitet\n" : "")) << c.name;
        const std::string said = dialogue.messages.empty() ? "" : dialogue.messages.back().first;
        // An empty why means that no message may be given; since find("") is 0, the next check
        // then passes as well.
        EXPECT_EQ(said.empty(), *c.why == '\0') << c.name;
        EXPECT_NE(said.find(c.why), std::string::npos) << c.name << ": " << said;
    }
}

TEST(LoopCheck, TriangleMisclosureAndUnreadableFile)
{
    ScratchFolder dir;
    const std::string control = dir / "dreieck.agl";
    // 1 -> 2 +1.00000, 2 -> 3 +0.50000, 3 -> 1 -1.49800: misclosure +2.00 mm
    // over 3 km; k = 1 mm: tolerance 1.73 mm, so the loop fails.
    const std::string text = "a\nb\nc\n2\n3 0 0.05 0.9\n3 1 0 0.001 0 0 0\n0 0 0 1.0\n"
                             "1                  100.0000 4   0.000000\n2\n3\n"
                             "   1 1           2                  1.00000   1.00000\n"
                             "   2 2           3                  0.50000   1.00000\n"
                             "   3 3           1                 -1.49800   1.00000\n";
    writeFile(control, text);
    const LoopCheckOutcome tight = checkControlLoops(control, 1.0);
    ASSERT_TRUE(tight.readable) << tight.text;
    EXPECT_FALSE(tight.withinTolerance);
    EXPECT_NE(tight.text.find("Widerspruch 2.00 mm, Laenge 3.000 km, Toleranz 1.73 mm"), std::string::npos)
        << tight.text;
    // With k = 4 mm, the tolerance is 4·sqrt(3) = 6.93 mm, so the 2.00 mm misclosure passes.
    EXPECT_TRUE(checkControlLoops(control, 4.0).withinTolerance);
    // The loop check only reads: the control file is unchanged after both calls.
    EXPECT_EQ(readFile(control), text);

    const LoopCheckOutcome missing = checkControlLoops(dir / "fehlt.agl", 4.0);
    EXPECT_FALSE(missing.readable);
    EXPECT_NE(missing.text.find("fehlt.agl"), std::string::npos) << missing.text;
    // An empty control name gives the same message as the field check, without trying to read a
    // file.
    EXPECT_EQ(checkControlLoops("", 4.0).text, "Bitte geben Sie eine Eingabedatei vor!");
}
