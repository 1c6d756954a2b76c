/*
 * Turns a dialog's static text into a link. attach subclasses the control, stores this object
 * under a window property and as subclass data, and gives the control a normal and an underlined
 * copy of its font and a tooltip; linkProc then drives hover through setOver, a click through
 * follow and cleanup through release. The dialog's colour message reaches hyperlinkColour, which
 * finds the object by the property. openLink tries the shell first and then the command registered
 * for .htm files.
 */
#include "hyperlink.h"

#include "linkerrors.h"
#include "wintext.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

namespace {

constexpr UINT_PTR subclassId = 1;
// Timer id and interval in milliseconds of the hover check; the cursor is polled because the
// static gets no message when the mouse leaves it.
constexpr UINT_PTR hoverTimer = 100;
constexpr UINT hoverInterval = 100;
constexpr const char* ownerProperty = "KamirHyperlink";

HFONT fontWithUnderline(HFONT font, bool underline)
{
    LOGFONTA description{};
    // Copies the given font's description, so both new fonts match it in face and size and differ
    // only in the underline.
    GetObjectA(font, sizeof(description), &description);
    description.lfUnderline = underline ? TRUE : FALSE;
    return CreateFontIndirectA(&description);
}

// The default value of a key under the classes root; nothing when missing.
bool readClassValue(const std::string& key, std::string& value)
{
    LONG size = 0;
    // The first call only measures; the extra byte in the buffer keeps the text terminated.
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, &size) != ERROR_SUCCESS || size <= 0)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), buffer.data(), &size) != ERROR_SUCCESS)
        return false;
    value = buffer.data();
    return true;
}

} // namespace

Hyperlink::~Hyperlink()
{
    release();
}

void Hyperlink::release()
{
    // Runs from WM_NCDESTROY and again from the destructor; clearing the handles makes the second
    // call do nothing.
    if (link_ != nullptr) {
        KillTimer(link_, hoverTimer);
        RemoveWindowSubclass(link_, linkProc, subclassId);
        RemovePropA(link_, ownerProperty);
        link_ = nullptr;
    }
    if (normalFont_ != nullptr)
        DeleteObject(normalFont_);
    if (underlinedFont_ != nullptr)
        DeleteObject(underlinedFont_);
    normalFont_ = underlinedFont_ = nullptr;
}

void Hyperlink::attach(HWND dialog, int id, const std::string& target)
{
    link_ = GetDlgItem(dialog, id);
    // Without SS_NOTIFY a static passes mouse input to the window below it, and linkProc would see
    // no moves or clicks.
    SetWindowLongPtrA(link_, GWL_STYLE, GetWindowLongPtrA(link_, GWL_STYLE) | SS_NOTIFY);
    target_ = target.empty() ? controlText(dialog, id) : target;

    auto font = reinterpret_cast<HFONT>(SendMessageA(link_, WM_GETFONT, 0, 0));
    if (font == nullptr)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    normalFont_ = fontWithUnderline(font, false);
    underlinedFont_ = fontWithUnderline(font, true);
    SendMessageA(link_, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont_), FALSE);
    resizeToFit();

    tooltip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // TTF_SUBCLASS lets the tooltip watch the link's mouse messages itself; TTF_IDISHWND makes uId
    // the control's window.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(link_);
    tool.lpszText = target_.data();
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));

    // The property lets hyperlinkColour, which gets only the control's window, find this object.
    SetPropA(link_, ownerProperty, this);
    SetWindowSubclass(link_, linkProc, subclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Hyperlink::resizeToFit()
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(link_)) + 1, '\0');
    GetWindowTextA(link_, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    const HDC dc = GetDC(link_);
    const HGDIOBJ old = SelectObject(dc, normalFont_);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(link_, dc);

    RECT window{};
    RECT client{};
    GetWindowRect(link_, &window);
    GetClientRect(link_, &client);
    // The control's own border is added back: a 60 pixel text in a window 64 wide with a client 60
    // wide gives a width of 64.
    const int width = size.cx + (window.right - window.left) - client.right;
    const int height = size.cy + (window.bottom - window.top) - client.bottom;
    // The left edge and the top stay where the template put them.
    SetWindowPos(link_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

COLORREF Hyperlink::textColour() const
{
    // Hover wins over visited, and visited over the plain link colour.
    return over_ ? hoverColour : visited_ ? visitedColour : linkColour;
}

void Hyperlink::setOver(bool over)
{
    if (over_ == over)
        return;
    over_ = over;
    SendMessageA(link_, WM_SETFONT, reinterpret_cast<WPARAM>(over ? underlinedFont_ : normalFont_), FALSE);
    if (over) {
        // The timer runs only while hovered; the check stops it once the cursor is found outside.
        SetTimer(link_, hoverTimer, hoverInterval, nullptr);
    } else {
        KillTimer(link_, hoverTimer);
    }
    InvalidateRect(link_, nullptr, TRUE);
}

void Hyperlink::follow()
{
    setOver(false);
    const INT_PTR result = openLink(target_);
    // As with ShellExecuteA, results above 32 mean success; lower values choose the error text.
    if (result > 32) {
        visited_ = true;
        InvalidateRect(link_, nullptr, TRUE);
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    showMessage(GetParent(link_), linkErrorText(static_cast<int>(result)), MB_ICONEXCLAMATION);
}

LRESULT CALLBACK Hyperlink::linkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self)
{
    auto* link = reinterpret_cast<Hyperlink*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        link->setOver(true);
        break;
    case WM_TIMER:
        if (wParam == hoverTimer) {
            POINT cursor{};
            RECT client{};
            GetCursorPos(&cursor);
            ScreenToClient(window, &cursor);
            GetClientRect(window, &client);
            if (!PtInRect(&client, cursor))
                link->setOver(false);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Returning TRUE keeps the default handling from restoring the arrow.
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONUP:
        link->follow();
        return 0;
    case WM_NCDESTROY:
        // Undoes the subclass and frees the fonts while the window still exists.
        link->release();
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

HBRUSH hyperlinkColour(HWND control, HDC dc)
{
    const auto* link = static_cast<const Hyperlink*>(GetPropA(control, ownerProperty));
    if (link == nullptr)
        return nullptr;
    SetTextColor(dc, link->textColour());
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

std::string browserCommand(const std::string& registered, const std::string& target)
{
    // Example: the registered "b.exe" -url "%1" with the target page.htm gives "b.exe" -url, two
    // blanks and page.htm; without any %1 the whole command is kept.
    std::size_t cut = registered.find("\"%1\"");
    if (cut == std::string::npos)
        cut = registered.find("%1");
    return registered.substr(0, cut) + ' ' + target;
}

INT_PTR openLink(const std::string& target)
{
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return result;
    std::string pageClass;
    std::string command;
    // The default value of .htm names the class whose open command serves web pages.
    if (!readClassValue(".htm", pageClass) || !readClassValue(pageClass + "\\shell\\open\\command", command))
        return result;
    // WinExec also reports success above 32, so the caller reads both results alike.
    return static_cast<INT_PTR>(WinExec(browserCommand(command, target).c_str(), SW_SHOWNORMAL));
}
