// KamirWin for Windows: the start picture for two seconds, then the main
// dialog until it is closed. The engine kamir.dll and the settings file
// KamirWin.ini lie beside the program.
#include "maindialog.h"
#include "resource.h"
#include "settings.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <vector>

namespace {

// The folder of the running program, without a final backslash.
std::string programFolder()
{
    std::vector<char> path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            const std::string name(path.data(), length);
            const std::size_t slash = name.find_last_of("\\/");
            return slash == std::string::npos ? std::string() : name.substr(0, slash);
        }
        path.resize(path.size() * 2);
    }
}

INT_PTR CALLBACK startPictureProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void showStartPicture(HINSTANCE instance)
{
    const HWND picture = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_START), nullptr, startPictureProc, 0);
    if (picture == nullptr)
        return;
    ShowWindow(picture, SW_SHOW);
    // Painted at once: no messages are handled while the picture stands.
    UpdateWindow(picture);
    Sleep(2000);
    DestroyWindow(picture);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    showStartPicture(instance);

    const std::string folder = programFolder();
    MainDialogPlaces places{folder, settingsFilePath(folder), {}};
    for (int i = 1; i < __argc; ++i)
        places.arguments.emplace_back(__argv[i]);
    runMainDialog(places);
    return 0;
}
