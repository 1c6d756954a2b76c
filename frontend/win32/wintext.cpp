/*
 * Turns byte strings that may mix UTF-8 and the ANSI code page into wide text for the Unicode
 * Windows calls. wideText walks the text one sequence at a time: each valid UTF-8 sequence becomes
 * one or two UTF-16 units, and each byte that starts no valid sequence is converted alone through
 * the ANSI code page. ansiText goes through wideText and then back to the code page. showMessage
 * and controlText wrap the message box and window text calls.
 */
#include "wintext.h"

#include <vector>

namespace {

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point of the UTF-8 sequence at the start of the text and its
// length in bytes; length 0 when the bytes form no valid sequence
// (overlong forms, surrogates and values beyond U+10FFFF included).
struct Decoded {
    char32_t point = 0;
    std::size_t length = 0;
};

Decoded decodeUtf8(std::string_view text)
{
    // The text must not be empty; wideText calls this only while bytes remain.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80)
        return {lead, 1};
    // Leads 0x80 to 0xC1 and above 0xF4 start no valid sequence: they are continuation bytes,
    // overlong two-byte forms, or values beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return {};
    }
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!continuation(byte))
            return {};
        point = (point << 6) | (byte & 0x3F);
    }
    // Indexed by length: "\xE0\x80\xAF" decodes to 0x2F, which is below 0x800, so this overlong
    // form is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {};
    return {point, length};
}

void appendUtf16(std::wstring& wide, char32_t point)
{
    if (point < 0x10000) {
        wide += static_cast<wchar_t>(point);
        return;
    }
    // U+1F600 becomes 0xF600 here, which gives 0xD800 + 0x3D and 0xDC00 + 0x200, the pair D83D
    // DE00.
    point -= 0x10000;
    wide += static_cast<wchar_t>(0xD800 + (point >> 10));
    wide += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
}

wchar_t ansiCharacter(char byte)
{
    // Stays '?' if the conversion fails.
    wchar_t wide = L'?';
    MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1);
    return wide;
}

} // namespace

std::wstring wideText(std::string_view text)
{
    std::wstring wide;
    while (!text.empty()) {
        const Decoded decoded = decodeUtf8(text);
        if (decoded.length == 0) {
            wide += ansiCharacter(text.front());
            text.remove_prefix(1);
            continue;
        }
        appendUtf16(wide, decoded.point);
        text.remove_prefix(decoded.length);
    }
    return wide;
}

std::string ansiText(std::string_view text)
{
    const std::wstring wide = wideText(text);
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

void showMessage(HWND owner, std::string_view text, UINT icon)
{
    MessageBoxW(owner, wideText(text).c_str(), L"KamirWin", MB_OK | icon);
}

std::string controlText(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    // One more than the length, for the terminating zero.
    std::vector<char> buffer(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    GetWindowTextA(control, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}
