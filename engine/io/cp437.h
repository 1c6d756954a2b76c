// Code page 437: the German letters of the engine's own texts, and the
// input's bytes decoded for the UTF-8 outputs.
//
// The report and the results file are written in code page 437. Engine
// texts are written in the sources as UTF-8 and pass through cp437()
// where they hold German letters; names and texts read from input files
// are copied byte for byte and never pass through it.
#pragma once

#include <string>
#include <string_view>

namespace kamir::io {

// Replaces the UTF-8 forms of ä ö ü Ä Ö Ü ß by their code page 437 bytes;
// every other byte is kept as it is.
std::string cp437(std::string_view utf8);

// The bytes of an input text, read as code page 437, as UTF-8 (always
// valid, whatever the bytes); control characters become blanks.
std::string cp437_text(std::string_view bytes);

}  // namespace kamir::io
