/*
 * Turns UTF-8 text into code page 437. Each two-byte form listed in kMap is replaced by its single
 * byte, and every other byte is copied. The result is therefore never longer than the input.
 */
#include "io/cp437.h"

namespace kamir::io {

std::string cp437(std::string_view s)
{
    struct Map { unsigned char second; char out; };
    // All seven letters are two-byte UTF-8 sequences starting with 0xC3.
    static constexpr Map kMap[] = {
        {0xA4, '\x84'},  // ä
        {0xB6, '\x94'},  // ö
        {0xBC, '\x81'},  // ü
        {0x84, '\x8E'},  // Ä
        {0x96, '\x99'},  // Ö
        {0x9C, '\x9A'},  // Ü
        {0x9F, '\xE1'},  // ß
    };
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A 0xC3 at the very end, or one followed by a byte not in the table, is copied unchanged,
        // and the byte after it then goes through on its own.
        if (c == 0xC3 && i + 1 < s.size()) {
            const auto n = static_cast<unsigned char>(s[i + 1]);
            bool mapped = false;
            for (const Map& m : kMap) {
                if (m.second == n) {
                    out.push_back(m.out);
                    mapped = true;
                    break;
                }
            }
            if (mapped) {
                ++i;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace kamir::io
