#pragma once

// The window types and key codes that both the controls (platform/vcl) and
// the window functions (platform/winapi) speak.

#include <cstdint>

// A window handle: an X11 window id, our own windows included (they are X
// windows too); 0 is no window.
using HWND = std::uintptr_t;
using UINT = unsigned int;
using WORD = std::uint16_t;
using BOOL = int;
using DWORD = std::uint32_t;

struct RECT {
  long left;
  long top;
  long right;
  long bottom;
};

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F10 = 0x79;
