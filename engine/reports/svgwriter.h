// A small writer of SVG text: nested elements with attributes, escaped
// text, and numbers in a fixed, locale-free format.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kamir {

// x with `decimals` places, '.' as decimal point, never "-0". A number that
// is not finite has no text: throws std::domain_error.
std::string fixed_number(double x, int decimals);

// UTF-8 text with only characters that XML 1.0 and JSON strings allow:
// control characters become blanks, bytes that are no valid UTF-8 (and the
// noncharacters U+FFFE, U+FFFF) become U+FFFD. Texts read from input files
// are code page 437 and pass through io::cp437_text first.
std::string utf8_text(std::string_view text);

// utf8_text with &, <, >, " and ' replaced by their XML entities.
std::string xml_escape(std::string_view text);

// Advance width, millimetres, of UTF-8 `text` at `font_size` millimetres:
// at least what DejaVu Sans, the common sans-serif face, takes, counting
// every character beyond ASCII as one em.
double text_width(std::string_view text, double font_size);

// Extent of a line of text above and below its baseline, in ems.
constexpr double kTextAscent = 0.93, kTextDescent = 0.24;

// Name and value of one attribute; the value is escaped when written.
using Attr = std::pair<std::string, std::string>;
using Attrs = std::vector<Attr>;

class SvgWriter {
public:
    // Root element of a page `width_mm` x `height_mm`, user units
    // millimetres. With `out` the text goes there in pieces as it is formed.
    SvgWriter(double width_mm, double height_mm, std::function<void(std::string_view)> out = {});

    void open(std::string_view tag, const Attrs& attrs = {});
    void close();
    void element(std::string_view tag, const Attrs& attrs);
    void text(double x, double y, std::string_view content, const Attrs& attrs = {});
    void title(std::string_view content);

    // Closes what is still open; returns the document, or with `out` the
    // empty rest after handing the last piece there.
    std::string finish();

private:
    void start_tag(std::string_view tag, const Attrs& attrs, bool empty);
    void pass_on();  // hands a full buffer to sink_

    std::function<void(std::string_view)> sink_;
    std::string out_;
    std::vector<std::string> open_;
};

// Attribute value of a length in millimetres (two places).
inline std::string mm(double x) { return fixed_number(x, 2); }

}  // namespace kamir
