// BANNER: the program's title box, on the screen and on the first page.
#pragma once

#include <string>
#include <vector>

namespace kamir {

// The lines of the box, without their indentation of ten blanks.
const std::vector<std::string>& banner_lines();

}  // namespace kamir
