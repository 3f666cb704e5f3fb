#pragma once

// Small xcb helpers of the window functions on X11 (finding and docking other
// processes' windows), for platform code only.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

#include <QGuiApplication>

namespace winapi::xcb {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// An error (a window that went away meanwhile) comes back as no reply: it
// only means "nothing there". The error is taken by reference: it is set by the reply call in the same
// argument list, and argument order is open.
template <class T> Reply<T> Take(T* reply, xcb_generic_error_t*& error)
{
  std::free(std::exchange(error, nullptr));
  return Reply<T>(reply);
}

// Qt's own connection, on which our windows live; nullptr off X11.
inline xcb_connection_t* QtConnection()
{
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

inline Reply<xcb_get_property_reply_t> PropertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
  xcb_generic_error_t* error = nullptr;
  return Take(xcb_get_property_reply(c, cookie, &error), error);
}

// Events travel in 32 bytes, whatever their structure's size.
template <class Event> void SendEvent(xcb_connection_t* c, xcb_window_t to, uint32_t mask, const Event& event)
{
  static_assert(sizeof(Event) <= 32);
  char bytes[32] = {};
  std::memcpy(bytes, &event, sizeof event);
  xcb_send_event(c, 0, to, mask, bytes);
}

}
