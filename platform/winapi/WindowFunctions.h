#pragma once

#include "platform/winapi/Windows.h"

// Docks child into host: the host holds a multiple-document area and each
// docked window a frame of its own there, with caption bar and close box.
// Another process's window is embedded through X11 (platform/winapi/X11Embed.h).
// Gives the previous parent (0 for a top-level window); window 0 changes
// nothing and gives 0.
HWND SetParent(HWND child, HWND host);
// Arranges the visible windows docked in host side by side in columns over
// the host's whole client area, in a grid of about square shape, without
// overlap. Gives the number of windows arranged.
WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
// SW_SHOWMAXIMIZED on a docked window fills the host's client area and
// raises it; SW_HIDE, SW_SHOW, SW_SHOWNORMAL and SW_RESTORE as their names say.
BOOL ShowWindow(HWND window, int command);
// A top-level window whose whole title equals title, letter case ignored,
// hidden ones included: this process's, then (on X11) every process's; 0
// when there is none. A docked window is no top-level window.
HWND FindWindowA(const char* className, const char* title);
void Sleep(DWORD milliseconds);
