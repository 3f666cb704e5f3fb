/*
 * Gives a native X11 window a dialog frame through the Motif window-manager hints: it may be moved
 * and closed, and it has a border, a title and a menu. It takes the X connection from Qt, interns
 * the hints atom and replaces the window's property with the five hint words. It does nothing when
 * there is no connection or the atom cannot be interned.
 */
#include "platform/vcl/DialogFrame.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace vcl {

namespace {

// The Motif hints: flags, functions, decorations, input mode, status.
enum : std::uint32_t { HintsFunctions = 1, HintsDecorations = 2 };
enum : std::uint32_t { FunctionMove = 4, FunctionClose = 32 };
enum : std::uint32_t { DecorationBorder = 2, DecorationTitle = 8, DecorationMenu = 16 };

// Only the functions and decorations words are flagged as present, so the last two words stay 0.
constexpr std::array<std::uint32_t, 5> DialogHints{HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                                                   DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};

}

void TellDialogFrame(QWidget* window)
{
  // Qt's offscreen platform offers the X11 interface too, without a connection.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection)
    return;
  static constexpr char Name[] = "_MOTIF_WM_HINTS";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof Name - 1, Name), nullptr), &std::free);
  if (!atom)
    return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32,
                      DialogHints.size(), DialogHints.data());
}

}
