// The text of the error box shown when a link cannot be opened: the
// system's error number of a failed "open" and what it means.
#pragma once

#include <string>

// "Unable to open hyperlink:\n\n" and the text of the error number.
std::string linkErrorText(int error);
