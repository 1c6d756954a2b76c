/*
 * Adds a separator and one string command to a window's Win32 system menu, and recognises the
 * WM_SYSCOMMAND message that carries it.
 */
#include "systemmenu.h"

#include <QWidget>

#include <string>

#include <windows.h>

void addSystemMenuCommand(QWidget* window, int command, const QString& text)
{
    // FALSE asks for the window's menu as it is rather than a reset one; a null menu or an empty
    // text adds nothing, not even the separator.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window->winId()), FALSE);
    if (menu == nullptr || text.isEmpty())
        return;
    const std::wstring item = text.toStdWString();
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), item.c_str());
}

bool isSystemMenuCommand(const void* nativeMessage, int command)
{
    // The command must have its low four bits zero to match; for example, wParam 0x0107 masks to
    // 0x0100 and so equals a command of 0x0100.
    const auto* message = static_cast<const MSG*>(nativeMessage);
    // The system keeps the low four bits of a command number for itself.
    return message->message == WM_SYSCOMMAND && (message->wParam & 0xFFF0) == static_cast<WPARAM>(command);
}
