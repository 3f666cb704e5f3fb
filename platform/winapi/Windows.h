#pragma once

#include <cstdint>

// A window handle: an X11 window id, our own windows included (they are X
// windows too); 0 is no window.
using HWND = std::uintptr_t;
