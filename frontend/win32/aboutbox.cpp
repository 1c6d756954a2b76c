/*
 * Shows the modal About box. showAboutBox creates an AboutBox on its stack and passes its address
 * through DialogBoxParamA; aboutProc receives it with WM_INITDIALOG and uses it to give the title
 * and author lines bold fonts and to turn two static texts into hyperlinks. Because the dialog is
 * modal, the box outlives the window, and its destructor frees the fonts only after the dialog has
 * closed.
 */
#include "aboutbox.h"

#include "hyperlink.h"
#include "resource.h"

#include <array>

namespace {

struct AboutBox {
    std::array<Hyperlink, 2> links;
    HFONT titleFont = nullptr;
    HFONT authorFont = nullptr;

    ~AboutBox()
    {
        for (const HFONT font : {titleFont, authorFont})
            if (font != nullptr)
                DeleteObject(font);
    }
};

HFONT boldFont(int pixels)
{
    // A negative height asks for a character height of that many pixels rather than a cell height.
    return CreateFontA(-pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

void open(HWND dialog, AboutBox& box)
{
    box.titleFont = boldFont(14);
    box.authorFont = boldFont(8);
    SendDlgItemMessageA(dialog, IDC_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(box.titleFont), FALSE);
    SendDlgItemMessageA(dialog, IDC_AUTHOR, WM_SETFONT, reinterpret_cast<WPARAM>(box.authorFont), FALSE);
    box.links[0].attach(dialog, IDC_LINK1, "mailto:kamir-entwicklung@example.org");
    box.links[1].attach(dialog, IDC_LINK2, "mailto:kamir-support@example.org");
}

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        open(dialog, *reinterpret_cast<AboutBox*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // The brush for a link's colours, or null for any other static, which as FALSE leaves it
        // to the default drawing.
        return reinterpret_cast<INT_PTR>(
            hyperlinkColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // OK and Cancel both close the box, and the button's id becomes the result of
            // DialogBoxParamA.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void showAboutBox(HWND owner)
{
    AboutBox box;
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUTBOX), owner, aboutProc,
                    reinterpret_cast<LPARAM>(&box));
}
