// The Windows face's own pieces and the core's judgements as a Windows
// file system makes them: texts between UTF-8, the ANSI code page and the
// windows; the open-file filter; the editor's and the browser's command
// lines; the link error texts; outputs on inputs spelt in another letter
// case; the settings file with Windows line ends.
#include "editor.h"
#include "filedialog.h"
#include "hyperlink.h"
#include "inputprotection.h"
#include "linkerrors.h"
#include "settings.h"
#include "wintext.h"

#include "../../core/tests/testfiles.h"

#include <gtest/gtest.h>

TEST(WindowsText, Utf8AndAnsiBytes)
{
    // Code page 1252: 0xF6 is o with diaeresis, 0x80 the euro sign, 0xC0
    // A with grave, 0xAF the macron, 0xED i with acute, 0xA0 a no-break space.
    struct Case {
        std::string bytes;
        std::wstring wide;
    };
    const Case cases[] = {
        {"H\xC3\xB6he", L"H\u00F6he"},                             // UTF-8
        {"H\xF6he", L"H\u00F6he"},                                 // ANSI
        {"w\xC3\xBCrde Z:\\H\xF6he.agl", L"w\u00FCrde Z:\\H\u00F6he.agl"},  // both in one message
        {"\x80", L"\u20AC"},
        {"\xC0\xAF", L"\u00C0\u00AF"},          // an overlong form of '/' is no UTF-8
        {"\xED\xA0\x80", L"\u00ED\u00A0\u20AC"},  // nor is a surrogate
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},    // four bytes: a surrogate pair
        {"\xC3", L"\u00C3"},                      // a sequence cut short
    };
    for (const Case& c : cases)
        EXPECT_TRUE(wideText(c.bytes) == c.wide) << c.bytes;
    EXPECT_EQ(ansiText("Eingabedatei w\xC3\xA4hlen ..."), "Eingabedatei w\xE4hlen ...");
    EXPECT_EQ(ansiText("Info \xC3\xBC" "ber"), "Info \xFC" "ber");
}

TEST(WindowsFace, FilterAndCommandLines)
{
    EXPECT_EQ(systemFilter("Textdatei (*.AGL) |*.agl|Alle Dateien (*.*) |*.*||"),
              std::string("Textdatei (*.AGL) \0*.agl\0Alle Dateien (*.*) \0*.*\0\0", 50));
    EXPECT_EQ(systemFilter("Alle|*.*"), std::string("Alle\0*.*\0\0", 10));

    struct Command {
        std::string editor, file, line;
    };
    const Command editors[] = {
        {"NOTEPAD.EXE", "C:\\Daten\\netz.agl", "NOTEPAD.EXE \"C:\\Daten\\netz.agl\""},
        {"NOTEPAD.EXE", "C:\\Eigene Dateien\\netz.agl", "NOTEPAD.EXE \"C:\\Eigene Dateien\\netz.agl\""},
        {"C:\\PROGRAMME\\MEIN EDITOR\\ED.EXE", "a.aus", "\"C:\\PROGRAMME\\MEIN EDITOR\\ED.EXE\" \"a.aus\""},
        {"\"C:\\MEIN EDITOR\\ED.EXE\"", "a.aus", "\"C:\\MEIN EDITOR\\ED.EXE\" \"a.aus\""},
        {"NOTEPAD.EXE", "", "NOTEPAD.EXE"},
    };
    for (const Command& c : editors)
        EXPECT_EQ(editorCommandLine(c.editor, c.file), c.line);

    const Command browsers[] = {
        {"\"C:\\Web\\browser.exe\" -url \"%1\"", "mailto:a@b", "\"C:\\Web\\browser.exe\" -url  mailto:a@b"},
        {"C:\\Web\\browser.exe %1", "mailto:a@b", "C:\\Web\\browser.exe  mailto:a@b"},
        {"C:\\Web\\browser.exe", "mailto:a@b", "C:\\Web\\browser.exe mailto:a@b"},
    };
    for (const Command& c : browsers)
        EXPECT_EQ(browserCommand(c.editor, c.file), c.line);
}

TEST(WindowsFace, EditorRefusals)
{
    ScratchFolder dir;
    writeFile(dir / "ED.EXE", "MZ");
    EXPECT_EQ(editorRefusal("").value_or("<none>"), "Bitte w\xC3\xA4hlen Sie einen Editor aus.");
    EXPECT_FALSE(editorRefusal("NOTEPAD.EXE"));  // found on the search path
    EXPECT_FALSE(editorRefusal(dir / "ED.EXE"));
    EXPECT_EQ(editorRefusal(dir / "FEHLT.EXE").value_or("<none>"),
              "Die Datei " + (dir / "FEHLT.EXE") + " existiert nicht. Bitte pr\xC3\xBC" "fen Sie Ihre Angaben.");
}

TEST(WindowsFace, LinkErrorTexts)
{
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {2, "The specified file was not found."},
        {26, "A sharing violation occurred. "},
        {31, "There is no application associated\nwith the given filename extension."},
        {0, "The operating system is out\nof memory or resources."},
        {99, "Unknown Error (99) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkErrorText(c.error), std::string("Unable to open hyperlink:\n\n") + c.text);
}

TEST(WindowsFiles, InputsInAnotherLetterCaseAreProtected)
{
    // The file system ignores letter case: NETZ.AGL is the control file.
    ScratchFolder dir;
    writeFile(dir / "netz.agl", "control\n");
    writeFile(dir / "netz.koo", "coordinates\n");
    const std::string reports[] = {dir / "NETZ.AGL", dir / "Netz.Koo"};
    for (const std::string& report : reports)
        EXPECT_TRUE(outputOnInput({dir / "netz.agl", dir / "netz.koo", report})) << report;
    EXPECT_FALSE(outputOnInput({dir / "netz.agl", dir / "netz.koo", dir / "NETZ.AUS"}));
}

TEST(WindowsFiles, SettingsWithWindowsLineEnds)
{
    // A file saved by a Windows editor, and one written by the program.
    ScratchFolder dir;
    const std::string path = dir / "KamirWin.ini";
    writeFile(path, "[SETTINGS]\r\nEditor=C:\\ED.EXE\r\n[RECENT]\r\nControl1=C:\\n\\a.agl\r\nReport1=C:\\n\\a.aus\r\n"
                    "Coordinates1=\r\n");
    const Settings read = loadSettings(path);
    EXPECT_EQ(read.editor, "C:\\ED.EXE");
    ASSERT_EQ(read.recent.size(), 1u);
    EXPECT_EQ(read.recent[0].control, "C:\\n\\a.agl");
    EXPECT_EQ(read.recent[0].report, "C:\\n\\a.aus");
    ASSERT_TRUE(storeSettings(path, read));
    EXPECT_EQ(readFile(path), "[SETTINGS]\r\nEditor=C:\\ED.EXE\r\n[RECENT]\r\nControl1=C:\\n\\a.agl\r\n"
                              "Report1=C:\\n\\a.aus\r\nCoordinates1=\r\n");
}
