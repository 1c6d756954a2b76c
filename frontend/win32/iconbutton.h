// A flat owner-drawn push button that shows one icon and raises a thin
// frame while the mouse is over it (sunken while pressed). The dialog
// hands its WM_DRAWITEM messages to drawIconButton.
#pragma once

#include <windows.h>

class IconButton {
public:
    IconButton() = default;
    ~IconButton();
    IconButton(const IconButton&) = delete;
    IconButton& operator=(const IconButton&) = delete;

    // Takes over the dialog's button (owner-drawn in the template) and
    // gives it the icon of the resource number.
    void attach(HWND dialog, int id, int iconId);

    bool hovering() const { return hovering_; }

private:
    friend bool drawIconButton(const DRAWITEMSTRUCT& item);
    static LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    void setHovering(bool hovering);
    void draw(const DRAWITEMSTRUCT& item) const;

    HWND button_ = nullptr;
    HICON icon_ = nullptr;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    bool hovering_ = false;
};

// Draws the item when it is an icon button; false for any other control.
bool drawIconButton(const DRAWITEMSTRUCT& item);
