// The text that names the files for one engine run: control file, comma,
// report file, comma, coordinate file, comma, then a zero byte, at the
// start of a buffer of 806 bytes (the engine reads at most 805 of them).
// A named coordinate system follows the third comma after an empty field:
// ",EPSG:31467," (without one the text is as it always was).
#pragma once

#include "runfiles.h"

#include <array>
#include <optional>
#include <string>

inline constexpr int argumentBufferSize = 806;
inline constexpr int maxNameLength = 256;

using ArgumentBuffer = std::array<char, argumentBufferSize>;

struct ArgumentText {
    ArgumentBuffer buffer{};  // the bytes after the terminating zero are of no meaning
    std::string text;         // the same text without the zero byte
};

// The composed text, or the message (UTF-8) that tells why the names
// cannot be passed: a comma would split a name, the whole must fit the
// buffer with its terminating zero, and each name must fit the engine's
// 256 characters.
struct Composition {
    std::optional<ArgumentText> argument;
    std::string refusal;
};

Composition composeArgumentText(const RunFiles& names, const std::string& crs = {});

extern const char* const namesTooLongMessage;
extern const char* const nameTooLongMessage;
extern const char* const commaInNameMessage;
extern const char* const crsTooLongMessage;
