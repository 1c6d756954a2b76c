/*
 * Builds SVG text in a buffer that SvgWriter holds. start() writes the tag, attr() appends escaped
 * parts, and open_here(), end_empty() or end_text() finishes the element, while open_ keeps the
 * tags still to be closed. Numbers pass through fixed_text, and texts pass through utf8_text and
 * XML escaping. When a sink is given, the buffer is handed on in pieces once it reaches 64 KiB,
 * and finish() closes everything and hands over the rest.
 */
#include "reports/svgwriter.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "io/escape.h"
#include "io/fields.h"

namespace kamir {

namespace {

// Plain printable ASCII passes utf8_text unchanged.
bool plain_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Printable ASCII other than the five characters XML escapes passes
// utf8_text and the escapes unchanged (one pass, no search per character).
bool plain_text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
}

void append_escaped(std::string& out, std::string_view text)
{
    // Text with nothing to replace or escape is appended as it is. Any other text is first cleaned
    // by utf8_text and then escaped character by character.
    if (plain_text(text)) {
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

}  // namespace

std::string_view fixed_text(char (&room)[kFixedRoom], double x, int decimals)
{
    if (!std::isfinite(x)) throw std::domain_error("Zahl im Netzbild nicht endlich");
    // decimals is clamped to 0..60 before formatting. A null end is taken to mean the text did not
    // fit into room, and throws std::length_error.
    char* const end = io::put_fixed_nearest(room, room + kFixedRoom, x, std::clamp(decimals, 0, 60));
    if (!end) throw std::length_error("Zahl im Netzbild zu lang");
    // A minus followed only by zeros and a point is dropped by starting the view one character
    // later: for example, -0.004 with two decimals gives "-0.00", which is returned as "0.00".
    const bool negative_zero = room[0] == '-' && std::all_of(room + 1, end, [](char c) { return c == '0' || c == '.'; });
    const char* first = negative_zero ? room + 1 : room;
    return {first, static_cast<std::size_t>(end - first)};
}

void append_fixed(std::string& out, double x, int decimals)
{
    // The view points into room, so it must be appended before room goes out of scope.
    char room[kFixedRoom];
    out += fixed_text(room, x, decimals);
}

std::string fixed_number(double x, int decimals)
{
    char room[kFixedRoom];
    return std::string(fixed_text(room, x, decimals));
}

void append_utf8_text(std::string& out, std::string_view text)
{
    if (plain_ascii(text)) {
        out += text;
        return;
    }
    while (!text.empty()) {
        // A length of 0 marks a byte that does not start valid UTF-8. One byte is then taken and
        // replaced, so every pass shortens text by at least one byte.
        const std::size_t n = io::utf8_sequence_length(text);
        const std::string_view seq = text.substr(0, n ? n : 1);
        const auto lead = static_cast<unsigned char>(seq[0]);
        // Control characters and DEL become a blank; for example, a tab (0x09) yields ' '.
        if (n == 1 && (lead < 0x20 || lead == 0x7F))
            out += ' ';
        else if (n == 0 || seq == "\xEF\xBF\xBE" || seq == "\xEF\xBF\xBF")  // no UTF-8, or U+FFFE, U+FFFF
            out += "\xEF\xBF\xBD";                                             // U+FFFD
        else
            out.append(seq);
        text.remove_prefix(seq.size());
    }
}

std::string utf8_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    append_utf8_text(out, text);
    return out;
}

double text_width(std::string_view text, double font_size)
{
    // DejaVu Sans advances rounded up to a few classes of ems.
    const std::string_view narrow = " .,:;'|iIjlJ", slim = "frt()[]-/!", plain = "0123456789EFLPSTYabcdeghknopqsuvxyz_*\"?";
    double ems = 0.0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Only lead bytes add width, so a multi-byte character counts once. Because it matches
        // none of the classes, it gets a full em.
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

void append_part(std::string& out, std::string_view text) { append_escaped(out, text); }

void append_part(std::string& out, Fixed x) { append_fixed(out, x.x, x.decimals); }

void append_part(std::string& out, long long n)
{
    char room[24];
    // 24 bytes hold the sign and every digit of a 64-bit long long, so to_chars has enough room
    // here.
    const auto res = std::to_chars(room, room + sizeof room, n);
    out.append(room, res.ptr);
}

SvgWriter::SvgWriter(double width_mm, double height_mm, std::function<void(std::string_view)> out)
    : sink_(std::move(out))
{
    // The XML declaration goes into the buffer first. The root is opened with open_here, so it
    // becomes the first entry of open_ and finish closes it last.
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    start("svg")
        .attr("xmlns", "http://www.w3.org/2000/svg")
        .attr("width", mm(width_mm), "mm")
        .attr("height", mm(height_mm), "mm")
        .attr("viewBox", "0 0 ", mm(width_mm), " ", mm(height_mm))
        .attr("font-family", "sans-serif")
        .open_here();
}

// Indents by two blanks for each element that is still open.
void SvgWriter::indent() { out_.append(open_.size() * 2, ' '); }

SvgWriter& SvgWriter::start(std::string_view tag)
{
    indent();
    out_ += '<';
    out_ += tag;
    // tag_ is only a view of the caller's tag until open_here copies it into open_, so the tag
    // must still exist when open_here is called.
    tag_ = tag;
    return *this;
}

SvgWriter& SvgWriter::start_text(double x, double y) { return start("text").attr("x", mm(x)).attr("y", mm(y)); }

SvgWriter& SvgWriter::attrs(const Attrs& list)
{
    for (const Attr& a : list) attr(a.first, a.second);
    return *this;
}

void SvgWriter::open_here()
{
    out_ += ">\n";
    open_.emplace_back(tag_);
    pass_on();
}

void SvgWriter::end_empty()
{
    out_ += "/>\n";
    pass_on();
}

void SvgWriter::pass_on()
{
    constexpr std::size_t kPiece = 64 * 1024;
    // Without a sink the whole document stays in out_. With a sink, pieces below 64 KiB are held
    // back so that fewer, larger pieces are passed on.
    if (!sink_ || out_.size() < kPiece) return;
    sink_(out_);
    out_.clear();
}

void SvgWriter::open(std::string_view tag, const Attrs& list) { start(tag).attrs(list).open_here(); }

void SvgWriter::close()
{
    if (open_.empty()) return;
    // The closing tag is indented one level less than its children, at the depth of its own start
    // tag.
    const std::size_t depth = open_.size() - 1;
    out_.append(depth * 2, ' ');
    out_ += "</";
    out_ += open_.back();
    out_ += ">\n";
    open_.pop_back();
    pass_on();
}

void SvgWriter::element(std::string_view tag, const Attrs& list) { start(tag).attrs(list).end_empty(); }

void SvgWriter::text(double x, double y, std::string_view content, const Attrs& list)
{
    start_text(x, y).attrs(list).end_text(content);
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
