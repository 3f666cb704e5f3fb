#pragma once

// Docking another process's X11 window into a host control of ours, for
// platform code only.

#include "platform/winapi/Windows.h"

class QWidget;

namespace winapi {

// Takes another process's window from the window manager (where one runs)
// and embeds it into host's docking area, in a frame with caption bar like
// our own docked forms, keeping its size and whether it was shown; a hidden
// window that asks an embedder to map it (XEmbed's _XEMBED_INFO) is shown
// there. Gives the previous parent: 0 for a top-level window, the former
// host for one docked elsewhere. Gives 0 and changes nothing when the window
// does not exist or the application does not run on X11.
HWND DockForeignWindow(HWND window, QWidget* host);

// The widget that holds another process's docked window, or nullptr.
QWidget* ForeignWindowContainer(HWND window);

}
