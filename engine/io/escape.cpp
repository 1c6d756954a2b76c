/*
 * Makes text fit for the screen. utf8_sequence_length checks one UTF-8 sequence at the front of
 * the text. escaped_utf8 walks the text with it, copying printable sequences and writing control
 * characters and invalid bytes as \xHH.
 */
#include "io/escape.h"

namespace kamir::io {

std::size_t utf8_sequence_length(std::string_view s)
{
    // s must not be empty, because the lead byte is read before any size check.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = 0;
    unsigned min_second = 0x80, max_second = 0xBF;
    if (lead < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 could only
    // start values beyond U+10FFFF, so both return 0.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) min_second = 0xA0;  // no overlong forms
        if (lead == 0xED) max_second = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) min_second = 0x90;
        if (lead == 0xF4) max_second = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < min_second || b(1) > max_second) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

namespace {

bool is_control(std::string_view seq)
{
    const auto lead = static_cast<unsigned char>(seq[0]);
    if (seq.size() == 1) return lead < 0x20 || lead == 0x7F;
    return lead == 0xC2 && static_cast<unsigned char>(seq[1]) < 0xA0;  // U+0080 .. U+009F
}

void append_hex(std::string& out, std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto v = static_cast<unsigned char>(c);
        out += "\\x";
        out += digits[v >> 4];
        out += digits[v & 0x0F];
    }
}

}  // namespace

std::string escaped_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = utf8_sequence_length(text);
        // An invalid byte is escaped on its own and the next byte is checked anew: "\xE2(" gives
        // \xE2 followed by "(".
        const std::string_view seq = text.substr(0, n ? n : 1);
        if (n == 0 || is_control(seq)) append_hex(out, seq);
        else out.append(seq);
        text.remove_prefix(seq.size());
    }
    return out;
}

}  // namespace kamir::io
