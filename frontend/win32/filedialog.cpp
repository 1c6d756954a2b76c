/*
 * Shows the system's open-file dialog. systemFilter turns the bar-separated filter into the
 * zero-separated form the dialog needs, and chooseFile fills an OPENFILENAMEA with the converted
 * title and filter, the folder of the current name and the request's pattern as the starting name.
 */
#include "filedialog.h"

#include "wintext.h"

#include <commdlg.h>

#include <filesystem>
#include <vector>

std::string systemFilter(std::string_view barSeparated)
{
    std::string filter(barSeparated);
    // Example: "Texte|*.txt|" and "Texte|*.txt" both become "Texte", zero, "*.txt", zero, zero.
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    filter += "||";
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    return filter;
}

std::optional<std::string> chooseFile(HWND owner, const FileRequest& request, const std::string& current)
{
    const std::string title = ansiText(request.title);
    const std::string filter = ansiText(systemFilter(request.filter));
    std::string folder;
    if (!current.empty())
        folder = std::filesystem::path(current).parent_path().string();

    // Room for a long path: the dialog fails rather than cut a name.
    std::vector<char> file(32768, '\0');
    const std::string initial = request.initialName;
    // copy writes no terminator; the zero-filled buffer supplies it, and size minus one keeps the
    // last byte zero.
    initial.copy(file.data(), file.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameA(&dialog))
        return std::nullopt;
    return std::string(file.data());
}
