// Text for the screen and for the caller: valid UTF-8 without control
// characters, whatever bytes an input file put into a message.
#pragma once

#include <string>
#include <string_view>

namespace kamir::io {

// Valid UTF-8 sequences pass unchanged; control characters (C0, DEL, C1)
// and bytes that are no valid UTF-8 are written as \xHH.
std::string escaped_utf8(std::string_view text);

// Length of the valid UTF-8 sequence at the start of `text` (no overlong
// forms, surrogates or values above U+10FFFF), 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);

}  // namespace kamir::io
