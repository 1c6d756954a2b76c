/*
 * Builds the fixed startup banner once and returns it by reference.
 */
#include "core/banner.h"

#include "kamir/version.h"

namespace kamir {

namespace {

// Frames a text of at most 49 characters as "*" + text + "*".
std::string boxed(const std::string& text)
{
    std::string inner = text;
    // resize pads with blanks or cuts to 49, so each framed line is 51 characters wide like the
    // star rules.
    inner.resize(49, ' ');
    return "*" + inner + "*";
}

}  // namespace

const std::vector<std::string>& banner_lines()
{
    // A function-local static is initialised once on the first call, so later calls return the
    // same vector.
    static const std::vector<std::string> lines = {
        std::string(51, '*'),
        boxed(" K   K   AAA   M   M  III  RRRR    K OMBINIERTE"),
        boxed(" K  K   A   A  MM MM   I   R   R   A USGLEICHUNG"),
        boxed(" KKK    AAAAA  M M M   I   RRRR    M IT"),
        boxed(" K  K   A   A  M   M   I   R  R    I NTEGRATION"),
        boxed(" K   K  A   A  M   M  III  R   R   R EL. GPS-H."),
        "*" + std::string(49, '-') + "*",
        "**** VERSION " KAMIR_VERSION "(DYNAMISCH) RELEASE: APRIL 2008 ***",
        "*" + std::string(49, '-') + "*",
        boxed(" AUTOR: KAMIR-ENTWICKLERTEAM, HOEHENNETZE + GPS"),
        std::string(51, '*'),
    };
    return lines;
}

}  // namespace kamir
