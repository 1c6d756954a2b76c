// A static text that behaves like a link in a web page: link colour,
// hover colour and underline while the mouse is over it, visited colour
// once followed, hand cursor, the target as tooltip. A click asks the
// system to open the target; a failure beeps and shows an error box. The
// dialog hands its WM_CTLCOLORSTATIC messages to hyperlinkColour.
#pragma once

#include <windows.h>

#include <string>

class Hyperlink {
public:
    static constexpr COLORREF linkColour = RGB(0, 0, 238);
    static constexpr COLORREF visitedColour = RGB(85, 26, 139);
    static constexpr COLORREF hoverColour = RGB(255, 0, 0);

    Hyperlink() = default;
    ~Hyperlink();
    Hyperlink(const Hyperlink&) = delete;
    Hyperlink& operator=(const Hyperlink&) = delete;

    // Takes over the dialog's static text: the target is opened on a click
    // (the text itself when the target is empty).
    void attach(HWND dialog, int id, const std::string& target);

    bool visited() const { return visited_; }
    COLORREF textColour() const;

private:
    friend HBRUSH hyperlinkColour(HWND control, HDC dc);
    static LRESULT CALLBACK linkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void setOver(bool over);
    void follow();
    void resizeToFit();
    void release();

    HWND link_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT normalFont_ = nullptr;
    HFONT underlinedFont_ = nullptr;
    std::string target_;
    bool over_ = false;
    bool visited_ = false;
};

// The colours of a hyperlink for WM_CTLCOLORSTATIC; nullptr for any other
// control.
HBRUSH hyperlinkColour(HWND control, HDC dc);

// The command line that opens the target with the command registered for
// web pages: the command cut before its first "%1" in quotes (or before
// its first bare "%1"; kept whole without one), a blank and the target.
std::string browserCommand(const std::string& registered, const std::string& target);

// Opens the target with the system's "open" and, when that fails, with the
// command registered for web pages. A result above 32 means success.
INT_PTR openLink(const std::string& target);
