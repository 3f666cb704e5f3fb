#pragma once

#include "platform/wintypes/WinTypes.h"

// Kinds of tiling for TileWindows.
constexpr UINT MDITILE_VERTICAL = 0;
constexpr UINT MDITILE_HORIZONTAL = 1;

// Show commands for ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;
