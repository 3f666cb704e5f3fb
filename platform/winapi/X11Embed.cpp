#include "platform/winapi/X11Embed.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QMdiSubWindow>
#include <QString>

#include "platform/winapi/DockArea.h"
#include "platform/winapi/X11EmbedContainer.h"
#include "platform/winapi/X11Xcb.h"

namespace winapi {

namespace {

using Clock = std::chrono::steady_clock;

struct Placement {
  xcb_window_t Root = XCB_NONE;
  xcb_window_t Parent = XCB_NONE;
  bool Mapped = false;
  // A window manager marks the windows it manages with WM_STATE (normal or
  // iconic) and holds them in frames of its own.
  bool Managed = false;
};

std::optional<Placement> PlacementOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState)
{
  auto attributesCookie = xcb_get_window_attributes(c, window);
  auto treeCookie = xcb_query_tree(c, window);
  auto stateCookie = xcb_get_property(c, 0, window, wmState, wmState, 0, 1);
  xcb_generic_error_t* error = nullptr;
  auto attributes = xcb::Take(xcb_get_window_attributes_reply(c, attributesCookie, &error), error);
  auto tree = xcb::Take(xcb_query_tree_reply(c, treeCookie, &error), error);
  auto state = xcb::Take(xcb_get_property_reply(c, stateCookie, &error), error);
  if (!attributes || !tree)
    return std::nullopt;
  Placement placement;
  placement.Root = tree->root;
  placement.Parent = tree->parent;
  placement.Mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
  const bool hasState = state && state->type == wmState && xcb_get_property_value_length(state.get()) >= 4 &&
                        *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) != 0;
  placement.Managed = hasState || tree->parent != tree->root;
  if (hasState && !placement.Mapped)
    placement.Mapped = *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 1;
  return placement;
}

// A managed window is withdrawn as a program withdraws its own: unmapped, and
// a synthetic UnmapNotify to the root for a window that was unmapped already.
// The manager then lets it go back to the root; until it has, it would take
// the window back from any new parent.
void Withdraw(xcb_connection_t* c, xcb_window_t window, const Placement& placement, xcb_atom_t wmState)
{
  xcb_unmap_window(c, window);
  xcb_unmap_notify_event_t unmap = {};
  unmap.response_type = XCB_UNMAP_NOTIFY;
  unmap.event = placement.Root;
  unmap.window = window;
  xcb::SendEvent(c, placement.Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, unmap);
  xcb_flush(c);
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    std::optional<Placement> now = PlacementOf(c, window, wmState);
    if (!now || !now->Managed || Clock::now() > deadline)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

QString TitleOf(xcb_connection_t* c, xcb_window_t window)
{
  const xcb_atom_t utf8 = xcb::Atom(c, "UTF8_STRING");
  auto netCookie = xcb_get_property(c, 0, window, xcb::Atom(c, "_NET_WM_NAME"), utf8, 0, 1024);
  auto nameCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  xcb_generic_error_t* error = nullptr;
  auto net = xcb::Take(xcb_get_property_reply(c, netCookie, &error), error);
  auto name = xcb::Take(xcb_get_property_reply(c, nameCookie, &error), error);
  auto text = [](const xcb_get_property_reply_t* reply) {
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  };
  if (net && net->type == utf8 && net->format == 8)
    return QString::fromUtf8(text(net.get()));
  if (name && name->type != XCB_ATOM_NONE && name->format == 8)
    return name->type == XCB_ATOM_STRING ? QString::fromLatin1(text(name.get())) : QString::fromUtf8(text(name.get()));
  return QString();
}

}

QWidget* ForeignWindowContainer(HWND window)
{
  return window ? TX11EmbedContainer::Holding(xcb_window_t(window)) : nullptr;
}

HWND DockForeignWindow(HWND handle, QWidget* host)
{
  xcb_connection_t* c = xcb::QtConnection();
  if (!c || !handle || handle > UINT32_MAX)
    return 0;
  const auto window = xcb_window_t(handle);
  HWND previous = 0;
  std::optional<bool> shown;
  if (TX11EmbedContainer* docked = TX11EmbedContainer::Holding(window)) {
    QMdiSubWindow* frame = TDockArea::FrameOf(docked);
    QWidget* oldHost = frame && frame->mdiArea() ? frame->mdiArea()->parentWidget() : nullptr;
    if (oldHost == host)
      return HWND(host->winId());
    previous = oldHost ? HWND(oldHost->winId()) : 0;
    // Out of the old frame, and not shown on the desktop meanwhile, where a
    // window manager would take it.
    shown = docked->isVisibleTo(docked->window());
    docked->GiveBack(false);
    // The old frame goes with it now: its host may be tiled next.
    if (frame)
      delete frame;
    else
      delete docked;
  }
  const xcb_atom_t wmState = xcb::Atom(c, "WM_STATE");
  std::optional<Placement> placement = PlacementOf(c, window, wmState);
  if (!placement)
    return 0;
  if (placement->Managed)
    Withdraw(c, window, *placement, wmState);

  xcb_generic_error_t* error = nullptr;
  auto geometry = xcb::Take(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error), error);
  if (!geometry)
    return 0;
  // Should our program die, the X server hands the window back to the desktop.
  xcb_change_save_set(c, XCB_SET_MODE_INSERT, window);
  auto* container = new TX11EmbedContainer(window, TitleOf(c, window), QSize(geometry->width, geometry->height));
  QMdiSubWindow* frame = TDockArea::Of(host)->Dock(container);
  xcb_flush(c);
  container->setVisible(shown.value_or(placement->Mapped));
  frame->setVisible(shown.value_or(placement->Mapped));
  return previous;
}

}
