#pragma once

#include <string>

#include "platform/winapi/Windows.h"

// The topmost top-level window of the X display whose whole title equals
// `title` without regard to letter case (Unicode-aware): windows of every
// process, this one's included, hidden ones too. 0 when there is none, or
// when the application does not run on X11.
HWND FindTopLevelWindowX11(const std::string& title);
