/*
 * Checks and starts the external editor. editorRefusal accepts a name found on the search path or
 * a file that opens for reading, editorCommandLine quotes the editor and the file, and startEditor
 * launches that command without waiting for it.
 */
#include "editor.h"

#include <windows.h>

#include <vector>

namespace {

std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

bool readable(const std::string& path)
{
    // Shared read and write access, so a file held open elsewhere still counts as readable.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// A bare program name such as "notepad.exe" that the system finds when it
// starts the program.
bool onSearchPath(const std::string& editor)
{
    // A name with a backslash, slash or colon is a path and is left to the readable check.
    if (editor.find_first_of("\\/:") != std::string::npos)
        return false;
    char found[MAX_PATH];
    // ".exe" is added only to a name without an extension, so "notepad" is found as notepad.exe.
    return SearchPathA(nullptr, editor.c_str(), ".exe", MAX_PATH, found, nullptr) > 0;
}

} // namespace

std::string editorCommandLine(const std::string& editor, const std::string& file)
{
    // Example: C:\Program Files\ed.exe with the file a b.txt gives "C:\Program Files\ed.exe" "a
    // b.txt"; an editor that already starts with a quote is used as it is.
    const bool needsQuotes = editor.find(' ') != std::string::npos && editor.front() != '"';
    const std::string program = needsQuotes ? quoted(editor) : editor;
    return file.empty() ? program : program + ' ' + quoted(file);
}

bool startEditor(const std::string& editor, const std::string& file)
{
    std::string command = editorCommandLine(editor, file);
    // CreateProcessA may write into its command line, so it gets a writable copy ending in a zero.
    std::vector<char> buffer(command.begin(), command.end());
    buffer.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS | CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
        return false;
    // Both handles are closed at once, and the editor runs on by itself.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::optional<std::string> editorRefusal(const std::string& editor)
{
    if (editor.empty())
        return "Bitte wählen Sie einen Editor aus.";
    if (onSearchPath(editor) || readable(editor))
        return std::nullopt;
    return "Die Datei " + editor + " existiert nicht. Bitte prüfen Sie Ihre Angaben.";
}
