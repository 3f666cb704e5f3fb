#include "platform/winapi/X11Embed.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QMdiSubWindow>
#include <QString>

#include "platform/winapi/DockArea.h"
#include "platform/winapi/X11Atoms.h"
#include "platform/winapi/X11EmbedContainer.h"
#include "platform/winapi/X11Title.h"
#include "platform/winapi/X11Xcb.h"

namespace winapi {

namespace {

using Clock = std::chrono::steady_clock;

// What docking needs to know of a window, asked in one round trip.
struct Placement {
  xcb_window_t Root = XCB_NONE;
  bool Mapped = false;
  // A window manager marks the windows it manages with WM_STATE (normal or
  // iconic) and holds them in frames of its own.
  bool Managed = false;
  // XEmbed's flag: an embedder maps the window, whether the window's program
  // mapped it or not (Qt sets it on all of its windows).
  bool EmbedMapped = false;
  QSize Size;
  QString Title;
};

std::optional<Placement> PlacementOf(xcb_connection_t* c, xcb_window_t window, const xcb::TAtoms& atoms)
{
  auto attributesCookie = xcb_get_window_attributes(c, window);
  auto treeCookie = xcb_query_tree(c, window);
  auto geometryCookie = xcb_get_geometry(c, window);
  auto stateCookie = xcb_get_property(c, 0, window, atoms.WmState, atoms.WmState, 0, 1);
  auto embedCookie = xcb_get_property(c, 0, window, atoms.XEmbedInfo, atoms.XEmbedInfo, 0, 2);
  const xcb::TTitleRequest title(c, atoms, window);
  xcb_generic_error_t* error = nullptr;
  auto attributes = xcb::Take(xcb_get_window_attributes_reply(c, attributesCookie, &error), error);
  auto tree = xcb::Take(xcb_query_tree_reply(c, treeCookie, &error), error);
  auto geometry = xcb::Take(xcb_get_geometry_reply(c, geometryCookie, &error), error);
  auto state = xcb::PropertyReply(c, stateCookie);
  auto embed = xcb::PropertyReply(c, embedCookie);
  const std::optional<QString> titleText = title.Read(c);
  if (!attributes || !tree || !geometry)
    return std::nullopt;
  Placement placement;
  placement.Root = tree->root;
  placement.Mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
  const bool hasState = state && state->type == atoms.WmState && xcb_get_property_value_length(state.get()) >= 4 &&
                        *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) != 0;
  placement.Managed = hasState || tree->parent != tree->root;
  if (hasState && !placement.Mapped)
    placement.Mapped = *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 1;
  placement.EmbedMapped = embed && embed->format == 32 && xcb_get_property_value_length(embed.get()) >= 8 &&
                          (static_cast<const uint32_t*>(xcb_get_property_value(embed.get()))[1] & 1) != 0;
  placement.Size = QSize(geometry->width, geometry->height);
  placement.Title = titleText.value_or(QString());
  return placement;
}

// While it lives, the X server handles the requests of no other client.
class TServerGrab {
public:
  explicit TServerGrab(xcb_connection_t* c) : FConnection(c) { xcb_grab_server(c); }
  ~TServerGrab()
  {
    xcb_ungrab_server(FConnection);
    xcb_flush(FConnection);
  }
  TServerGrab(const TServerGrab&) = delete;
  TServerGrab& operator=(const TServerGrab&) = delete;

private:
  xcb_connection_t* FConnection;
};

// A managed window is withdrawn as a program withdraws its own: unmapped, and
// a synthetic UnmapNotify to the root for a window that was unmapped already.
// The manager then lets it go back to the root; until it has, it would take
// the window back from any new parent. Gives the window's placement then,
// nothing when it went away.
std::optional<Placement> Withdraw(xcb_connection_t* c, xcb_window_t window, const Placement& placement,
                                  const xcb::TAtoms& atoms)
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
    std::optional<Placement> now = PlacementOf(c, window, atoms);
    if (!now || !now->Managed || Clock::now() > deadline)
      return now;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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
  // A window on its way from one frame to another passes the root. Its own
  // program may map it there meanwhile (the viewer shows its window once it
  // was mapped in the old frame), and a window manager would take it: no
  // other client is served until it is in its new frame.
  std::optional<TServerGrab> grab;
  if (TX11EmbedContainer* docked = TX11EmbedContainer::Holding(window)) {
    QMdiSubWindow* frame = TDockArea::FrameOf(docked);
    QWidget* oldHost = frame && frame->mdiArea() ? frame->mdiArea()->parentWidget() : nullptr;
    if (oldHost == host)
      return HWND(host->winId());
    previous = oldHost ? HWND(oldHost->winId()) : 0;
    // Out of the old frame, and not shown on the desktop meanwhile, where a
    // window manager would take it.
    shown = docked->isVisibleTo(docked->window());
    grab.emplace(c);
    docked->GiveBack(false);
    // The old frame goes with it now: its host may be tiled next.
    if (frame)
      delete frame;
    else
      delete docked;
  }
  const xcb::TAtoms& atoms = xcb::Atoms(c);
  std::optional<Placement> placement = PlacementOf(c, window, atoms);
  if (!placement)
    return 0;
  // A window that was started hidden to be docked shows in its frame.
  const bool mapped = placement->Mapped || placement->EmbedMapped;
  if (placement->Managed) {
    // The window manager lets a managed window go only while it is served.
    grab.reset();
    if (!(placement = Withdraw(c, window, *placement, atoms)))
      return 0;
  }

  // Should our program die, the X server hands the window back to the desktop.
  xcb_change_save_set(c, XCB_SET_MODE_INSERT, window);
  auto* container = new TX11EmbedContainer(window, placement->Title, placement->Size);
  QMdiSubWindow* frame = TDockArea::Of(host)->Dock(container);
  xcb_flush(c);
  container->setVisible(shown.value_or(mapped));
  frame->setVisible(shown.value_or(mapped));
  return previous;
}

}
