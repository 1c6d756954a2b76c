#include "reports/svgwriter.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "io/escape.h"

namespace kamir {

namespace {

// Plain printable ASCII passes utf8_text and xml_escape unchanged.
bool plain_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void append_escaped(std::string& out, std::string_view text)
{
    if (plain_ascii(text) && text.find_first_of("&<>\"'") == std::string_view::npos) {
        out += text;
        return;
    }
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
}

void append_attributes(std::string& out, const Attrs& attrs)
{
    for (const Attr& a : attrs) {
        out += ' ';
        out += a.first;
        out += "=\"";
        append_escaped(out, a.second);
        out += '"';
    }
}

}  // namespace

std::string fixed_number(double x, int decimals)
{
    if (!std::isfinite(x)) throw std::domain_error("Zahl im Netzbild nicht endlich");
    // Room for the largest double in fixed notation with its decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::clamp(decimals, 0, 60));
    if (res.ec != std::errc()) throw std::length_error("Zahl im Netzbild zu lang");
    const bool negative_zero = buf[0] == '-' && std::all_of(buf + 1, res.ptr, [](char c) { return c == '0' || c == '.'; });
    return std::string(negative_zero ? buf + 1 : buf, res.ptr);
}

std::string utf8_text(std::string_view text)
{
    if (plain_ascii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = io::utf8_sequence_length(text);
        const std::string_view seq = text.substr(0, n ? n : 1);
        const auto lead = static_cast<unsigned char>(seq[0]);
        if (n == 1 && (lead < 0x20 || lead == 0x7F))
            out += ' ';
        else if (n == 0 || seq == "\xEF\xBF\xBE" || seq == "\xEF\xBF\xBF")  // no UTF-8, or U+FFFE, U+FFFF
            out += "\xEF\xBF\xBD";                                             // U+FFFD
        else
            out.append(seq);
        text.remove_prefix(seq.size());
    }
    return out;
}

double text_width(std::string_view text, double font_size)
{
    // DejaVu Sans advances rounded up to a few classes of ems.
    const std::string_view narrow = " .,:;'|iIjlJ", slim = "frt()[]-/!", plain = "0123456789EFLPSTYabcdeghknopqsuvxyz_*\"?";
    double ems = 0.0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) == 0x80) continue;  // continuation byte of one character
        if (narrow.find(c) != std::string_view::npos)
            ems += 0.34;
        else if (slim.find(c) != std::string_view::npos)
            ems += 0.42;
        else if (plain.find(c) != std::string_view::npos)
            ems += 0.64;
        else if (u < 0x80 && std::isupper(u) && c != 'M' && c != 'W')
            ems += 0.79;
        else
            ems += 1.0;
    }
    return ems * font_size;
}

std::string xml_escape(std::string_view text)
{
    std::string out;
    append_escaped(out, text);
    return out;
}

SvgWriter::SvgWriter(double width_mm, double height_mm, std::function<void(std::string_view)> out)
    : sink_(std::move(out))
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
    append_attributes(out_, attrs);
    out_ += empty ? "/>\n" : ">\n";
    pass_on();
}

void SvgWriter::pass_on()
{
    constexpr std::size_t kPiece = 64 * 1024;
    if (!sink_ || out_.size() < kPiece) return;
    sink_(out_);
    out_.clear();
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
    out_ += "</";
    out_ += tag;
    out_ += ">\n";
    pass_on();
}

void SvgWriter::element(std::string_view tag, const Attrs& attrs) { start_tag(tag, attrs, true); }

void SvgWriter::text(double x, double y, std::string_view content, const Attrs& attrs)
{
    Attrs all{{"x", mm(x)}, {"y", mm(y)}};
    all.insert(all.end(), attrs.begin(), attrs.end());
    out_.append(open_.size() * 2, ' ');
    out_ += "<text";
    append_attributes(out_, all);
    out_ += '>';
    append_escaped(out_, content);
    out_ += "</text>\n";
    pass_on();
}

void SvgWriter::title(std::string_view content)
{
    out_.append(open_.size() * 2, ' ');
    out_ += "<title>";
    append_escaped(out_, content);
    out_ += "</title>\n";
    pass_on();
}

std::string SvgWriter::finish()
{
    while (!open_.empty()) close();
    if (!sink_) return out_;
    sink_(out_);
    out_.clear();
    return out_;
}

}  // namespace kamir
