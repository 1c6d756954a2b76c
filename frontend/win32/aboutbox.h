// The About box: picture, program name, author text and two contact links.
#pragma once

#include <windows.h>

void showAboutBox(HWND owner);
