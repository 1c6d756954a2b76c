/*
 * Owner-drawn push buttons that show a small icon with a flat frame, raised while the mouse is
 * over them. attach loads the icon and subclasses the button, storing this object under a window
 * property and as subclass data; buttonProc tracks hover and mouse leave, and the parent's
 * WM_DRAWITEM goes to drawIconButton, which finds the object by the property and calls draw.
 */
#include "iconbutton.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR subclassId = 1;
constexpr const char* ownerProperty = "KamirIconButton";

} // namespace

IconButton::~IconButton()
{
    // The window may already be gone, in which case WM_NCDESTROY has done this cleanup and cleared
    // button_.
    if (button_ != nullptr && IsWindow(button_)) {
        RemoveWindowSubclass(button_, buttonProc, subclassId);
        RemovePropA(button_, ownerProperty);
    }
    if (icon_ != nullptr)
        DestroyIcon(icon_);
}

void IconButton::attach(HWND dialog, int id, int iconId)
{
    button_ = GetDlgItem(dialog, id);
    // The small icon size: the buttons are 16 dialog units wide.
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    // A second attach frees the earlier icon first.
    if (icon_ != nullptr)
        DestroyIcon(icon_);
    icon_ = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId), IMAGE_ICON, width,
                                          height, LR_DEFAULTCOLOR));
    iconWidth_ = width;
    iconHeight_ = height;
    SetPropA(button_, ownerProperty, this);
    SetWindowSubclass(button_, buttonProc, subclassId, reinterpret_cast<DWORD_PTR>(this));
    InvalidateRect(button_, nullptr, TRUE);
}

void IconButton::setHovering(bool hovering)
{
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    InvalidateRect(button_, nullptr, TRUE);
}

LRESULT CALLBACK IconButton::buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self)
{
    auto* button = reinterpret_cast<IconButton*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!button->hovering_) {
            // Moving in with the left button held (a drag from elsewhere)
            // raises no frame.
            if ((wParam & MK_LBUTTON) == 0) {
                // TME_LEAVE asks for a single WM_MOUSELEAVE; it is asked for again only after
                // hover has ended, since this branch runs only while not hovering.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
                button->setHovering(true);
            }
        }
        break;
    case WM_MOUSELEAVE:
    // Losing the focus also drops the raised frame.
    case WM_KILLFOCUS:
        button->setHovering(false);
        break;
    case WM_LBUTTONDBLCLK:
        // A double click acts as a single click.
        message = WM_LBUTTONDOWN;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, buttonProc, subclassId);
        RemovePropA(window, ownerProperty);
        button->button_ = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void IconButton::draw(const DRAWITEMSTRUCT& item) const
{
    const HDC dc = item.hDC;
    RECT frame = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    // A pressed button is drawn sunken, a hovered enabled one raised, any other flat.
    if (pressed)
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    else if (hovering_ && !disabled)
        DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
    if (icon_ == nullptr)
        return;
    const int shift = pressed ? 1 : 0;
    // Centres the icon: a 24 pixel wide button with a 16 pixel icon puts it 4 pixels in, or 5 when
    // pressed so it seems to move down.
    const int x = frame.left + (frame.right - frame.left - iconWidth_) / 2 + shift;
    const int y = frame.top + (frame.bottom - frame.top - iconHeight_) / 2 + shift;
    // DSS_DISABLED draws the icon greyed out for a disabled button.
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, x, y, iconWidth_, iconHeight_,
               DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

bool drawIconButton(const DRAWITEMSTRUCT& item)
{
    // False tells the caller to handle the item itself: any other control type or a button that
    // was never attached.
    if (item.CtlType != ODT_BUTTON)
        return false;
    const auto* button = static_cast<const IconButton*>(GetPropA(item.hwndItem, ownerProperty));
    if (button == nullptr)
        return false;
    button->draw(item);
    return true;
}
