// The front end's logic without a display: field checks, outputs on inputs,
// the settings file with its recent runs, the start fields and the report
// text.
#include "argumenttext.h"
#include "fieldcheck.h"
#include "inputprotection.h"
#include "profilefile.h"
#include "reporttext.h"
#include "settings.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(FieldCheck, MessagesInOrder)
{
    ScratchFolder dir;
    writeFile(dir / "netz.agl", "x\n");
    struct Case {
        RunFiles files;
        const char* message;
    };
    const Case cases[] = {
        {{"", "", dir / "netz.aus"}, "Bitte geben Sie eine Eingabedatei vor!"},
        {{dir / "fehlt.agl", "", dir / "netz.aus"}, "Die Eingabedatei existiert nicht!"},
        {{dir / "netz.agl", "", ""}, "Bitte geben Sie eine Ausgabedatei vor!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkFields(c.files).value_or("<none>"), c.message) << c.message;
    // With an existing control file and a report name, no message is expected at all.
    EXPECT_FALSE(checkFields({dir / "netz.agl", "", dir / "netz.aus"}));
}

TEST(InputProtection, OutputsThatAreInputsAreNamed)
{
    ScratchFolder dir;
    const std::string control = dir / "netz.agl";
    const std::string coords = dir / "netz.koo";
    writeFile(control, "control\n");
    writeFile(coords, "coordinates\n");
    // Windows grants symbolic links to privileged users only: without the
    // link, its case is left out.
    std::error_code noLink;
    // The error_code overload keeps a refused symbolic link from throwing; noLink is then set and
    // the link case is skipped below.
    fs::create_symlink(control, dir / "link.agl", noLink);
    // A hard link is a second name for the same file, so only a comparison by file identity can
    // catch it.
    fs::create_hard_link(coords, dir / "hard.koo");
    fs::create_directories(dir / "sub");

    struct Case {
        std::string report;
        std::string output;  // the output that lands on an input; empty: none
        std::string input;
    };
    // Each case reaches an input by a different spelling: the same name, a path through "sub/..",
    // a symbolic link, a hard link and trailing blanks. The last two cases are outputs that meet
    // no input.
    const Case cases[] = {
        {control, control, "Eingabedatei " + control},
        {coords, coords, "Koordinatendatei " + coords},
        {dir / "sub/../netz.agl", dir / "sub/../netz.agl", "Eingabedatei " + control},
        {dir / "link.agl", dir / "link.agl", "Eingabedatei " + control},
        {dir / "hard.koo", dir / "hard.koo", "Koordinatendatei " + coords},
        {control + "  ", control, "Eingabedatei " + control},  // the engine drops the blanks
        {dir / "netz", "", ""},                                  // "netz.HTB" etc. are no inputs
        {dir / "netz.aus", "", ""},
    };
    for (const Case& c : cases) {
        if (noLink && c.report == dir / "link.agl")
            continue;
        const auto refusal = outputOnInput({control, coords, c.report});
        if (c.output.empty()) {
            EXPECT_FALSE(refusal) << c.report;
            continue;
        }
        ASSERT_TRUE(refusal) << c.report;
        // The refusal must name the output as given and the input it would overwrite, with the
        // field the input came from.
        EXPECT_NE(refusal->find("Die Ausgabe " + c.output + " "), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find(c.input + " überschreiben!"), std::string::npos) << *refusal;
    }
    // A coordinate file named like the report's results file.
    writeFile(dir / "netz.aus.HTB", "coordinates\n");
    // The report netz.aus gets a results file netz.aus.HTB, and here that is the coordinate file,
    // so the refusal names the coordinate file even though the report name itself is free.
    const auto refusal = outputOnInput({control, dir / "netz.aus.HTB", dir / "netz.aus"});
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("Koordinatendatei " + (dir / "netz.aus.HTB")), std::string::npos);
}

TEST(ProfileFile, KeepsOtherEntries)
{
    ScratchFolder dir;
    const std::string path = dir / "KamirWin.ini";
    writeFile(path, "[A]\nEditor=a\n\n[SETTINGS]\nFarbe=rot\n\n[B]\nx=1\n");
    // A ProfileFile reads and writes one section. A new key is added at the end of that section,
    // before its blank line, and the other sections and keys stay byte for byte as they were.
    const ProfileFile profile(path, "SETTINGS");
    EXPECT_TRUE(profile.write("Editor", "/bin/ed"));
    EXPECT_EQ(readText(path), "[A]\nEditor=a\n\n[SETTINGS]\nFarbe=rot\nEditor=/bin/ed\n\n[B]\nx=1\n");
    // Keys are matched without regard to case: "EDITOR" replaces the "Editor" written above, and
    // "editor" reads it back.
    EXPECT_TRUE(profile.write("EDITOR", "/bin/vi"));
    EXPECT_EQ(profile.read("editor", {}), "/bin/vi");
    // The same key in another section is separate, and a section that does not exist gives the
    // default.
    EXPECT_EQ(ProfileFile(path, "A").read("Editor", {}), "a");
    EXPECT_EQ(ProfileFile(path, "C").read("Editor", "fehlt"), "fehlt");
}

TEST(Settings, RecentRunsSurviveAndStayInOrder)
{
    ScratchFolder dir;
    // The program folder is passed with a trailing separator; only the file name is checked.
    const std::string path = settingsFilePath(dir / "");
    EXPECT_EQ(fs::path(path).filename(), "KamirWin.ini");

    std::vector<RunFiles> recent;
    // After ten runs only eight are kept: 10 down to 3, so runs 1 and 2 have dropped out.
    for (int i = 1; i <= 10; ++i)
        recent = withRecentRun(recent, {"/n/" + std::to_string(i) + ".agl", "", "/n/" + std::to_string(i) + ".aus"});
    // The same control file again moves to the front with its new names.
    recent = withRecentRun(recent, {"/n/5.agl", "/n/5 neu.koo", "/n/5b.aus"});
    // Adding 5 again removes its old entry first, which leaves seven, and then puts it in front.
    // That is why 3 is still kept: 5, 10, 9, 8, 7, 6, 4, 3.
    ASSERT_EQ(recent.size(), maxRecentRuns);
    const char* const expectedOrder[] = {"/n/5.agl", "/n/10.agl", "/n/9.agl", "/n/8.agl",
                                         "/n/7.agl", "/n/6.agl",  "/n/4.agl", "/n/3.agl"};
    for (std::size_t i = 0; i < maxRecentRuns; ++i)
        EXPECT_EQ(recent[i].control, expectedOrder[i]);

    // The fields are given in the order editor, recent runs, coordinate system.
    ASSERT_TRUE(storeSettings(path, {"/usr/bin/ed", recent, {}}));
    const Settings loaded = loadSettings(path);
    EXPECT_EQ(loaded.editor, "/usr/bin/ed");
    ASSERT_EQ(loaded.recent.size(), recent.size());
    EXPECT_EQ(loaded.recent[0].coordinates, "/n/5 neu.koo");
    EXPECT_EQ(loaded.recent[0].report, "/n/5b.aus");
    EXPECT_EQ(loaded.recent[7].control, "/n/3.agl");
    // An empty coordinate name must come back empty after storing and loading, not as some other
    // value.
    EXPECT_TRUE(loaded.recent[7].coordinates.empty());

    // Without recent runs the file holds the editor alone.
    ASSERT_TRUE(storeSettings(path, {"/bin/sh", {}, {}}));
    // The whole file text is compared, so neither a recent section nor a Crs key may appear.
    EXPECT_EQ(readText(path), "[SETTINGS]\nEditor=/bin/sh\n");
    // The folder does not exist, so the file cannot be created and storing must report false.
    EXPECT_FALSE(storeSettings(dir / "fehlt/KamirWin.ini", {"x", {}, {}}));

    // A named coordinate system is kept beside the editor.
    ASSERT_TRUE(storeSettings(path, {"/bin/sh", {}, "EPSG:31467"}));
    EXPECT_EQ(readText(path), "[SETTINGS]\nEditor=/bin/sh\nCrs=EPSG:31467\n");
    EXPECT_EQ(loadSettings(path).crs, "EPSG:31467");
}

TEST(ArgumentTextComposition, CoordinateSystemFollowsAnEmptyFourthField)
{
    const RunFiles names{"/n/a.agl", "/n/a.koo", "/n/a.aus"};
    const struct {
        std::string crs, text;
    } cases[] = {
        {"", "/n/a.agl,/n/a.aus,/n/a.koo,"},  // the text of old
        {"EPSG:31467", "/n/a.agl,/n/a.aus,/n/a.koo,,EPSG:31467,"},
        {"+proj=tmerc +towgs84=1,2,3 +type=crs", "/n/a.agl,/n/a.aus,/n/a.koo,,+proj=tmerc +towgs84=1,2,3 +type=crs,"},
    };
    for (const auto& c : cases) {
        // The text is control, report and coordinates, each followed by a comma. A coordinate
        // system follows an empty fourth field and is copied verbatim, even when it contains
        // commas.
        const Composition composed = composeArgumentText(names, c.crs);
        ASSERT_TRUE(composed.argument) << c.crs;
        EXPECT_EQ(composed.argument->text, c.text);
        // Reading the buffer up to its first zero byte must give the same text, so the buffer is
        // zero-terminated right after the text.
        EXPECT_EQ(std::string(composed.argument->buffer.data()), c.text);
    }
    // Names that fit alone, but not with the system.
    const RunFiles longNames{std::string(250, 'c'), std::string(250, 'k'), std::string(250, 'r')};
    ASSERT_TRUE(composeArgumentText(longNames).argument);
    // Three 250-character names fit on their own, but 60 more characters for the system go beyond
    // the limit, so composition is refused with crsTooLongMessage instead of cutting the text.
    const Composition tooLong = composeArgumentText(longNames, std::string(60, 'E'));
    EXPECT_FALSE(tooLong.argument);
    EXPECT_EQ(tooLong.refusal, crsTooLongMessage);
}

TEST(Settings, StartFieldsFromArgumentsOrRecentRuns)
{
    ScratchFolder dir;
    // Absolute folders in the system's spelling.
    const std::string a = nativeName("/a/"), b = nativeName("/b/"), x = nativeName("/c/");
    const std::vector<RunFiles> recent = {{a + "netz.agl", a + "netz.koo", a + "netz.aus"},
                                          {b + "gps.agl", b + "gps.koo", b + "bericht.aus"}};
    struct Case {
        std::vector<std::string> arguments;
        RunFiles fields;
    };
    // The cases in order: no arguments give the newest run. A known control file alone gives its
    // whole entry. A known control file with a report keeps its coordinates but takes the new
    // report. An unknown control file gets no coordinates and a report ending in ".aus". Three
    // arguments map to control, report and coordinates.
    const Case cases[] = {
        {{}, recent[0]},
        {{b + "gps.agl"}, recent[1]},
        {{b + "gps.agl", x + "neu.aus"}, {b + "gps.agl", b + "gps.koo", x + "neu.aus"}},
        {{x + "x.agl"}, {x + "x.agl", "", x + "x.aus"}},
        {{x + "x.agl", x + "y.aus", x + "z.koo"}, {x + "x.agl", x + "z.koo", x + "y.aus"}},
    };
    for (const Case& c : cases) {
        const RunFiles fields = startFields(c.arguments, recent);
        EXPECT_EQ(fields.control, c.fields.control);
        EXPECT_EQ(fields.coordinates, c.fields.coordinates);
        EXPECT_EQ(fields.report, c.fields.report);
    }
    // With no arguments and no recent runs, every field stays empty.
    EXPECT_TRUE(startFields({}, {}).control.empty());
    // A relative name means the file in the current folder.
    const RunFiles relative = startFields({"rel.agl", "r.aus", "k.koo"}, {});
    EXPECT_EQ(relative.control, (fs::current_path() / "rel.agl").string());
    EXPECT_EQ(relative.report, (fs::current_path() / "r.aus").string());
    EXPECT_EQ(relative.coordinates, (fs::current_path() / "k.koo").string());
}

TEST(ReportText, CodePage437AndPages)
{
    // ä ö ü ß, a box-drawing line and the degree-like sign, byte by byte
    // from the code page's table.
    EXPECT_EQ(decodeCodePage437("\x84\x94\x81\xE1 \x8E\x99\x9A"), "äöüß ÄÖÜ");
    EXPECT_EQ(decodeCodePage437("\xC4\xC4\xB3\xF8"), "──│°");
    EXPECT_EQ(decodeCodePage437("ABC\r\n\f"), "ABC\r\n\f");

    struct Case {
        std::string text;
        std::vector<std::string> pages;
    };
    // A form feed starts a new page. A leading form feed gives no empty first page, text before
    // the first form feed is a page of its own, and empty text is a single empty page.
    const Case cases[] = {
        {"\fSeite 1\n\fSeite 2\n", {"Seite 1\n", "Seite 2\n"}},
        {"ohne Vorschub\n", {"ohne Vorschub\n"}},
        {"Kopf\n\fSeite 2", {"Kopf\n", "Seite 2"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportPages(c.text), c.pages) << c.text;

    ScratchFolder dir;
    writeFile(dir / "netz.aus", "\fH\x94he\n\fS. 2\n");
    // readReportPages decodes the file before splitting it into pages; a missing file gives no
    // pages at all.
    EXPECT_EQ(readReportPages(dir / "netz.aus"), (std::vector<std::string>{"Höhe\n", "S. 2\n"}));
    EXPECT_TRUE(readReportPages(dir / "fehlt.aus").empty());
}
