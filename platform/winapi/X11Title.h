#pragma once

// A window's title on X11, read one way by every window function, for
// platform code only.

#include <cstdint>
#include <optional>

#include <xcb/xcb.h>

#include <QString>

#include "platform/winapi/X11Atoms.h"

namespace winapi::xcb {

// The title is _NET_WM_NAME when it is UTF-8 text, else WM_NAME (Latin-1 as
// STRING, UTF-8 otherwise); a window with neither has none. The requests go
// out when the object is made and the replies are read by Read, so that the
// titles of many windows cost one round trip.
class TTitleRequest {
public:
  TTitleRequest(xcb_connection_t* c, const TAtoms& atoms, xcb_window_t window, uint32_t longs = 1024);

  std::optional<QString> Read(xcb_connection_t* c) const;

private:
  xcb_atom_t FUtf8String;
  xcb_get_property_cookie_t FNetName;
  xcb_get_property_cookie_t FName;
};

}
