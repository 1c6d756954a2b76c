// A small writer of SVG text: nested elements with attributes, escaped
// text, and numbers in a fixed, locale-free format.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kamir {

// x with `decimals` places, '.' as decimal point, never "-0".
std::string fixed_number(double x, int decimals);

// Text as UTF-8: bytes that are not valid UTF-8 are read as code page 437,
// control characters become blanks.
std::string utf8_text(std::string_view text);

// utf8_text with &, <, >, " and ' replaced by their XML entities.
std::string xml_escape(std::string_view text);

// Name and value of one attribute; the value is escaped when written.
using Attr = std::pair<std::string, std::string>;
using Attrs = std::vector<Attr>;

class SvgWriter {
public:
    // Root element of a page `width_mm` x `height_mm`, user units millimetres.
    SvgWriter(double width_mm, double height_mm);

    void open(std::string_view tag, const Attrs& attrs = {});
    void close();
    void element(std::string_view tag, const Attrs& attrs);
    void text(double x, double y, std::string_view content, const Attrs& attrs = {});
    void title(std::string_view content);

    // The finished document; closes what is still open.
    std::string finish();

private:
    void start_tag(std::string_view tag, const Attrs& attrs, bool empty);

    std::string out_;
    std::vector<std::string> open_;
};

// Attribute value of a length in millimetres (two places).
inline std::string mm(double x) { return fixed_number(x, 2); }

}  // namespace kamir
