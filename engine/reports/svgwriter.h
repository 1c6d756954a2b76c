// A small writer of SVG text: nested elements with attributes, escaped
// text, and numbers in a fixed, locale-free format. Attribute values and
// texts are appended to the document as they come, part by part, without
// a string of their own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kamir {

// Room for the largest double in fixed notation with its decimals.
constexpr std::size_t kFixedRoom = 400;

// x with `decimals` places, '.' as decimal point, never "-0", formed in
// `room`. A number that is not finite has no text: throws
// std::domain_error. Every number of the picture and the GeoJSON gets its
// digits here.
std::string_view fixed_text(char (&room)[kFixedRoom], double x, int decimals);

// fixed_text appended to `out`, or as a string of its own.
void append_fixed(std::string& out, double x, int decimals);
std::string fixed_number(double x, int decimals);

// UTF-8 text with only characters that XML 1.0 and JSON strings allow:
// control characters become blanks, bytes that are no valid UTF-8 (and the
// noncharacters U+FFFE, U+FFFF) become U+FFFD. Texts read from input files
// are code page 437 and pass through io::cp437_text first.
std::string utf8_text(std::string_view text);
void append_utf8_text(std::string& out, std::string_view text);

// utf8_text with &, <, >, " and ' replaced by their XML entities.
std::string xml_escape(std::string_view text);

// Advance width, millimetres, of UTF-8 `text` at `font_size` millimetres:
// at least what DejaVu Sans, the common sans-serif face, takes, counting
// every character beyond ASCII as one em.
double text_width(std::string_view text, double font_size);

// Extent of a line of text above and below its baseline, in ems.
constexpr double kTextAscent = 0.93, kTextDescent = 0.24;

// A number in fixed format as a part of an attribute value or a text.
struct Fixed {
    double x;
    int decimals;
};

// A length in millimetres (two places).
constexpr Fixed mm(double x) { return {x, 2}; }

// The text of a number formed once for many elements.
class FixedText {
public:
    explicit FixedText(Fixed x) : text_(fixed_text(room_, x.x, x.decimals)) {}
    FixedText(const FixedText&) = delete;
    FixedText& operator=(const FixedText&) = delete;
    std::string_view view() const { return text_; }

private:
    char room_[kFixedRoom];
    std::string_view text_;
};

// Appends a part of an attribute value or a text: text escaped, numbers
// as digits.
void append_part(std::string& out, std::string_view text);
void append_part(std::string& out, Fixed x);
void append_part(std::string& out, long long n);
inline void append_part(std::string& out, const FixedText& x) { out += x.view(); }
inline void append_part(std::string& out, const char* text) { append_part(out, std::string_view(text)); }
inline void append_part(std::string& out, const std::string& text) { append_part(out, std::string_view(text)); }
inline void append_part(std::string& out, int n) { append_part(out, static_cast<long long>(n)); }

// Name and value of one attribute; the value is escaped when written.
using Attr = std::pair<std::string, std::string>;
using Attrs = std::vector<Attr>;

class SvgWriter {
public:
    // Root element of a page `width_mm` x `height_mm`, user units
    // millimetres. With `out` the text goes there in pieces as it is formed.
    SvgWriter(double width_mm, double height_mm, std::function<void(std::string_view)> out = {});

    // An element part by part: start() or start_text(), its attributes,
    // then open_here() (children follow until close()), end_empty() or,
    // for a text, end_text() with its content.
    SvgWriter& start(std::string_view tag);
    SvgWriter& start_text(double x, double y);
    template <class... Parts>
    SvgWriter& attr(std::string_view name, const Parts&... value)
    {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        (append_part(out_, value), ...);
        out_ += '"';
        return *this;
    }
    SvgWriter& attrs(const Attrs& list);
    void open_here();
    void end_empty();
    template <class... Parts>
    void end_text(const Parts&... content)
    {
        out_ += '>';
        (append_part(out_, content), ...);
        out_ += "</text>\n";
        pass_on();
    }
    template <class... Parts>
    void title(const Parts&... content)
    {
        indent();
        out_ += "<title>";
        (append_part(out_, content), ...);
        out_ += "</title>\n";
        pass_on();
    }

    // Whole elements from a list of attributes.
    void open(std::string_view tag, const Attrs& list = {});
    void close();
    void element(std::string_view tag, const Attrs& list);
    void text(double x, double y, std::string_view content, const Attrs& list = {});

    // Closes what is still open; returns the document, or with `out` the
    // empty rest after handing the last piece there.
    std::string finish();

private:
    void indent();
    void pass_on();  // hands a full buffer to sink_

    std::function<void(std::string_view)> sink_;
    std::string out_;
    std::string_view tag_;  // of the element started last
    std::vector<std::string> open_;
};

}  // namespace kamir
