#include "platform/winapi/X11Windows.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/winapi/X11Atoms.h"
#include "platform/winapi/X11Title.h"
#include "platform/winapi/X11Xcb.h"

// Every step sends all of its requests before it reads the first reply: one
// round trip per step instead of one per window.
namespace {

using winapi::xcb::PropertyReply;
using winapi::xcb::Reply;
using winapi::xcb::Take;

Reply<xcb_query_tree_reply_t> TreeReply(xcb_connection_t* c, xcb_query_tree_cookie_t cookie)
{
  xcb_generic_error_t* error = nullptr;
  return Take(xcb_query_tree_reply(c, cookie, &error), error);
}

std::vector<xcb_window_t> Windows(const xcb_get_property_reply_t* reply)
{
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
    return {};
  const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  return std::vector<xcb_window_t>(data, data + xcb_get_property_value_length(reply) / 4);
}

std::vector<xcb_window_t> Children(xcb_query_tree_reply_t* tree)
{
  if (!tree)
    return {};
  const xcb_window_t* data = xcb_query_tree_children(tree);
  return std::vector<xcb_window_t>(data, data + xcb_query_tree_children_length(tree));
}

using winapi::xcb::TAtoms;
using winapi::xcb::TTitleRequest;

// What a window tells about itself: its title, and whether a window manager
// marked it as a client window.
struct WindowFacts {
  std::optional<QString> Title;
  bool IsClient = false;
};

class FactsRequest {
public:
  FactsRequest(xcb_connection_t* c, const TAtoms& atoms, xcb_window_t window, uint32_t titleLongs)
      : FTitle(c, atoms, window, titleLongs), FState(xcb_get_property(c, 0, window, atoms.WmState, atoms.WmState, 0, 1))
  {
  }

  WindowFacts Read(xcb_connection_t* c) const
  {
    WindowFacts facts;
    facts.Title = FTitle.Read(c);
    auto state = PropertyReply(c, FState);
    facts.IsClient = state && state->type != XCB_ATOM_NONE;
    return facts;
  }

private:
  TTitleRequest FTitle;
  xcb_get_property_cookie_t FState;
};

std::vector<WindowFacts> ReadFacts(xcb_connection_t* c, const TAtoms& atoms,
                                   const std::vector<xcb_window_t>& windows, uint32_t titleLongs)
{
  std::vector<FactsRequest> requests;
  requests.reserve(windows.size());
  for (xcb_window_t w : windows)
    requests.emplace_back(c, atoms, w, titleLongs);
  std::vector<WindowFacts> facts;
  facts.reserve(windows.size());
  for (const FactsRequest& request : requests)
    facts.push_back(request.Read(c));
  return facts;
}

struct Screen {
  xcb_get_property_cookie_t WmCheck;
  xcb_get_property_cookie_t ClientList;
  xcb_query_tree_cookie_t Tree;
};

} // namespace

HWND FindTopLevelWindowX11(const std::string& title)
{
  xcb_connection_t* c = winapi::xcb::QtConnection();
  if (!c)
    return 0;
  const QString wanted = QString::fromUtf8(title);
  const uint32_t titleLongs = std::max<uint32_t>(1024, uint32_t(title.size()));
  const TAtoms& atoms = winapi::xcb::Atoms(c);

  std::vector<Screen> screens;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
    const xcb_window_t root = it.data->root;
    screens.push_back({xcb_get_property(c, 0, root, atoms.NetSupportingWmCheck, XCB_ATOM_WINDOW, 0, 1),
                       xcb_get_property(c, 0, root, atoms.NetClientListStacking, XCB_ATOM_WINDOW, 0, UINT32_MAX / 4),
                       xcb_query_tree(c, root)});
  }

  struct ScreenWindows {
    std::vector<xcb_window_t> Check, Clients, RootChildren;
  };
  std::vector<ScreenWindows> screenWindows;
  for (const Screen& screen : screens)
    screenWindows.push_back({Windows(PropertyReply(c, screen.WmCheck).get()),
                             Windows(PropertyReply(c, screen.ClientList).get()),
                             Children(TreeReply(c, screen.Tree).get())});

  for (const auto& [check, clients, rootChildren] : screenWindows) {

    // A manager that died leaves its mark on the root; the live one marks its
    // own check window too.
    bool managed = false;
    if (!check.empty()) {
      auto own = PropertyReply(c, xcb_get_property(c, 0, check[0], atoms.NetSupportingWmCheck, XCB_ATOM_WINDOW, 0, 1));
      const std::vector<xcb_window_t> ownCheck = Windows(own.get());
      managed = !ownCheck.empty() && ownCheck[0] == check[0];
    }

    // Topmost first: managed clients in stacking order, then the root's own
    // children (windows before a manager takes them, withdrawn and hidden
    // ones, or all of them when no manager runs).
    std::vector<xcb_window_t> candidates;
    std::unordered_set<xcb_window_t> seen;
    auto add = [&](xcb_window_t w) {
      if (seen.insert(w).second)
        candidates.push_back(w);
    };
    if (managed)
      std::for_each(clients.rbegin(), clients.rend(), add);
    std::for_each(rootChildren.rbegin(), rootChildren.rend(), add);

    const std::vector<WindowFacts> facts = ReadFacts(c, atoms, candidates, titleLongs);
    std::vector<xcb_window_t> frames;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (facts[i].Title && facts[i].Title->compare(wanted, Qt::CaseInsensitive) == 0)
        return candidates[i];
      // Clients also live one level down, inside frames that carry neither
      // title nor WM_STATE: under a manager without the client list, and for
      // a moment under one that has framed a new client but not listed it yet.
      if (!facts[i].Title && !facts[i].IsClient)
        frames.push_back(candidates[i]);
    }
    if (frames.empty())
      continue;

    std::vector<xcb_query_tree_cookie_t> trees;
    for (xcb_window_t frame : frames)
      trees.push_back(xcb_query_tree(c, frame));
    std::vector<xcb_window_t> inner;
    for (auto cookie : trees)
      for (xcb_window_t w : Children(TreeReply(c, cookie).get()))
        inner.push_back(w);
    const std::vector<WindowFacts> innerFacts = ReadFacts(c, atoms, inner, titleLongs);
    for (size_t i = 0; i < inner.size(); ++i)
      if (innerFacts[i].IsClient && innerFacts[i].Title &&
          innerFacts[i].Title->compare(wanted, Qt::CaseInsensitive) == 0)
        return inner[i];
  }
  return 0;
}
