#include "reports/svgwriter.h"

#include <charconv>
#include <cmath>

namespace kamir {

namespace {

// Unicode of the code page 437 bytes 0x80 to 0xFF.
const char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of a valid UTF-8 sequence at text[k], 0 when there is none.
std::size_t utf8_length(std::string_view text, std::size_t k)
{
    const auto b = static_cast<unsigned char>(text[k]);
    const std::size_t n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || k + n > text.size()) return 0;
    for (std::size_t j = 1; j < n; ++j)
        if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return 0;
    return n;
}

std::string attribute_text(const Attrs& attrs)
{
    std::string out;
    for (const Attr& a : attrs) out += " " + a.first + "=\"" + xml_escape(a.second) + "\"";
    return out;
}

}  // namespace

std::string fixed_number(double x, int decimals)
{
    if (!std::isfinite(x)) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string utf8_text(std::string_view text)
{
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < 0x80) {
            out += b < 0x20 || b == 0x7F ? ' ' : text[k];
        } else if (const std::size_t n = utf8_length(text, k); n > 0) {
            out.append(text.substr(k, n));
            k += n - 1;
        } else {
            append_utf8(out, kCp437High[b - 0x80]);
        }
    }
    return out;
}

std::string xml_escape(std::string_view text)
{
    std::string out;
    for (char c : utf8_text(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

SvgWriter::SvgWriter(double width_mm, double height_mm)
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                 {"width", mm(width_mm) + "mm"},
                 {"height", mm(height_mm) + "mm"},
                 {"viewBox", "0 0 " + mm(width_mm) + " " + mm(height_mm)},
                 {"font-family", "sans-serif"}});
}

void SvgWriter::start_tag(std::string_view tag, const Attrs& attrs, bool empty)
{
    out_.append(open_.size() * 2, ' ');
    out_ += '<';
    out_ += tag;
    out_ += attribute_text(attrs);
    out_ += empty ? "/>\n" : ">\n";
}

void SvgWriter::open(std::string_view tag, const Attrs& attrs)
{
    start_tag(tag, attrs, false);
    open_.emplace_back(tag);
}

void SvgWriter::close()
{
    if (open_.empty()) return;
    const std::string tag = open_.back();
    open_.pop_back();
    out_.append(open_.size() * 2, ' ');
    out_ += "</" + tag + ">\n";
}

void SvgWriter::element(std::string_view tag, const Attrs& attrs) { start_tag(tag, attrs, true); }

void SvgWriter::text(double x, double y, std::string_view content, const Attrs& attrs)
{
    Attrs all{{"x", mm(x)}, {"y", mm(y)}};
    all.insert(all.end(), attrs.begin(), attrs.end());
    out_.append(open_.size() * 2, ' ');
    out_ += "<text" + attribute_text(all) + ">" + xml_escape(content) + "</text>\n";
}

void SvgWriter::title(std::string_view content)
{
    out_.append(open_.size() * 2, ' ');
    out_ += "<title>" + xml_escape(content) + "</title>\n";
}

std::string SvgWriter::finish()
{
    while (!open_.empty()) close();
    return out_;
}

}  // namespace kamir
