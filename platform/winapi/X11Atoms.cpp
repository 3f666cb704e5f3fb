/*
 * Interns the X11 atoms listed in one table into a TAtoms for Qt's connection and keeps it in an
 * object that the application owns, interning anew when the connection changes.
 */
#include "platform/winapi/X11Atoms.h"

#include <array>
#include <cstring>
#include <utility>

#include <QGuiApplication>
#include <QPointer>

#include "platform/winapi/X11Xcb.h"

namespace winapi::xcb {

namespace {

// Each entry ties a TAtoms field to its atom's name; a new atom needs both, and the cookie array
// takes its size from here.
constexpr std::pair<xcb_atom_t TAtoms::*, const char*> Names[] = {
    {&TAtoms::WmState, "WM_STATE"},
    {&TAtoms::WmProtocols, "WM_PROTOCOLS"},
    {&TAtoms::WmDeleteWindow, "WM_DELETE_WINDOW"},
    {&TAtoms::Utf8String, "UTF8_STRING"},
    {&TAtoms::NetWmName, "_NET_WM_NAME"},
    {&TAtoms::NetSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
    {&TAtoms::NetClientListStacking, "_NET_CLIENT_LIST_STACKING"},
    {&TAtoms::XEmbedInfo, "_XEMBED_INFO"},
};

// Atoms belong to the display server: a new connection (a new application,
// perhaps on another display) interns them anew.
class TInterned : public QObject {
public:
  explicit TInterned(xcb_connection_t* c) : QObject(qGuiApp), Connection(c)
  {
    // Every request goes out before any reply is awaited, so the server is waited on once, not
    // once per atom.
    std::array<xcb_intern_atom_cookie_t, std::size(Names)> cookies;
    for (size_t i = 0; i < cookies.size(); ++i)
      cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(Names[i].second)), Names[i].second);
    for (size_t i = 0; i < cookies.size(); ++i) {
      xcb_generic_error_t* error = nullptr;
      auto reply = Take(xcb_intern_atom_reply(c, cookies[i], &error), error);
      // An atom whose request failed stays XCB_ATOM_NONE.
      Values.*Names[i].first = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
  }

  xcb_connection_t* Connection;
  TAtoms Values{};
};

}

const TAtoms& Atoms(xcb_connection_t* c)
{
  // It goes with the application, and the connection with it.
  static QPointer<TInterned> interned;
  // The QPointer turns null once the application deletes the object, so a new application interns
  // again.
  if (!interned || interned->Connection != c) {
    delete interned;
    interned = new TInterned(c);
  }
  return interned->Values;
}

}
