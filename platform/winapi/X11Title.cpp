/*
 * Reads a window's title from two property requests sent together when the object is made; Read
 * then takes both replies and prefers a UTF-8 _NET_WM_NAME over WM_NAME.
 */
#include "platform/winapi/X11Title.h"

#include "platform/winapi/X11Xcb.h"

namespace winapi::xcb {

// Both requests start at offset 0 and ask for at most longs 32-bit units, so a title longer than 4
// × longs bytes comes back cut short.
TTitleRequest::TTitleRequest(xcb_connection_t* c, const TAtoms& atoms, xcb_window_t window, uint32_t longs)
    : FUtf8String(atoms.Utf8String),
      FNetName(xcb_get_property(c, 0, window, atoms.NetWmName, atoms.Utf8String, 0, longs)),
      FName(xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, longs))
{
}

std::optional<QString> TTitleRequest::Read(xcb_connection_t* c) const
{
  // Both replies are taken before either is used, so none stays queued on the connection.
  auto net = PropertyReply(c, FNetName);
  auto name = PropertyReply(c, FName);
  auto text = [](const xcb_get_property_reply_t* reply) {
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  };
  // A _NET_WM_NAME of another type comes back with its type and no value.
  if (net && net->type == FUtf8String && net->format == 8)
    return QString::fromUtf8(text(net.get()));
  // Format 8 means byte data; only a WM_NAME of type STRING is read as Latin-1.
  if (name && name->type != XCB_ATOM_NONE && name->format == 8)
    return name->type == XCB_ATOM_STRING ? QString::fromLatin1(text(name.get())) : QString::fromUtf8(text(name.get()));
  return std::nullopt;
}

}
