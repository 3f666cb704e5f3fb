#pragma once

// The atoms that the window functions use on X11, for platform code only.

#include <xcb/xcb.h>

namespace winapi::xcb {

struct TAtoms {
  xcb_atom_t WmState;
  xcb_atom_t WmProtocols;
  xcb_atom_t WmDeleteWindow;
  xcb_atom_t Utf8String;
  xcb_atom_t NetWmName;
  xcb_atom_t NetSupportingWmCheck;
  xcb_atom_t NetClientListStacking;
  xcb_atom_t XEmbedInfo;
};

// The atoms on Qt's connection c: interned at the first use, all requests
// sent before the first reply is read, and kept as long as the connection.
const TAtoms& Atoms(xcb_connection_t* c);

}
