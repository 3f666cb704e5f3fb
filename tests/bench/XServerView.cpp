/*
 * Watches one X display through an xcb connection and fakes input on it. The constructor finds the
 * root window, subscribes to DAMAGE reports and substructure notifications on it, then calls
 * Reset. Handle is the one place events are read: it counts drawings and their area and keeps the
 * first top-level map after a reset. WaitMapped and WaitDrawn loop over Handle until their
 * condition or deadline. Input from Focus, CtrlLetter and Click is only queued until Send flushes
 * it. TStartedProgram spawns a program with this process's environment and kills and reaps it on
 * destruction.
 */
#include "tests/bench/XServerView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

extern char** environ;

namespace {
// The keysym KeyCode looks up for the Ctrl key that CtrlLetter holds down.
constexpr std::uint32_t ControlL = 0xffe3;
}

TXServerView::TXServerView()
{
  int screen = 0;
  FConnection = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(FConnection))
    throw std::runtime_error("no X display: set DISPLAY");
  auto it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
  // xcb_connect reports the display's default screen number; the roots iterator is stepped that
  // many times to reach its root.
  for (int i = 0; i < screen; ++i)
    xcb_screen_next(&it);
  FRoot = it.data->root;

  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(FConnection, &xcb_damage_id);
  if (!damage || !damage->present)
    throw std::runtime_error("the X server has no DAMAGE extension");
  // DAMAGE events are numbered from this base, so Handle recognises a notify as FDamageEvent plus
  // XCB_DAMAGE_NOTIFY.
  FDamageEvent = damage->first_event;
  free(xcb_damage_query_version_reply(FConnection, xcb_damage_query_version(FConnection, 1, 1), nullptr));
  FDamage = xcb_generate_id(FConnection);
  // Raw rectangles report every drawn rectangle as its own event, so FDrawings counts drawings and
  // not merely the first change.
  xcb_damage_create(FConnection, FDamage, FRoot, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Substructure notifications on the root deliver MapNotify for each top-level window that
  // appears.
  xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &events);
  // A round trip makes sure the server has processed the setup requests before Reset starts
  // counting.
  free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  Reset();
}

TXServerView::~TXServerView() { xcb_disconnect(FConnection); }

void TXServerView::Reset()
{
  // A round trip first: whatever the server did before now is read and dropped.
  free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  // Without waiting, this drains whatever events are already queued so that they are dropped
  // before the counters are zeroed.
  Handle(false, Clock::now());
  FReset = FLastDrawing = FMapped = Clock::now();
  FMappedWindow = 0;
  FDrawings = 0;
  FDrawnPixels = 0;
}

void TXServerView::Handle(bool wait, Clock::time_point until)
{
  bool any = false;
  while (std::unique_ptr<xcb_generic_event_t, decltype(&free)> event{xcb_poll_for_event(FConnection), &free}) {
    any = true;
    const auto now = Clock::now();
    // The top bit marks events sent by another client; masking it treats those like the server's
    // own.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == FDamageEvent + XCB_DAMAGE_NOTIFY) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      ++FDrawings;
      // Widened before multiplying, so a full 1920 by 1080 rectangle adds 2073600 without
      // overflow, and the sum over many drawings fits.
      FDrawnPixels += static_cast<long long>(notify->area.width) * notify->area.height;
      FLastDrawing = now;
    } else if (type == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      // Only the first mapped top-level window since the reset is kept; override-redirect windows
      // such as popups are ignored.
      if (map->event == FRoot && !map->override_redirect && FMappedWindow == 0) {
        FMappedWindow = map->window;
        FMapped = now;
      }
    }
  }
  if (xcb_connection_has_error(FConnection))
    throw std::runtime_error("the X connection broke");
  // Any event ends the call so that the caller re-checks its condition; a wait happens only when
  // the queue was empty.
  if (any || !wait)
    return;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  pollfd fd{xcb_get_file_descriptor(FConnection), POLLIN, 0};
  // The remaining time is clamped to 0 and 1 ms is added, so a nearly due deadline still waits a
  // millisecond instead of spinning.
  poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0)) + 1);
}

std::uint32_t TXServerView::WaitMapped(std::chrono::milliseconds ceiling)
{
  const auto until = Clock::now() + ceiling;
  while (FMappedWindow == 0 && Clock::now() < until)
    Handle(true, until);
  return FMappedWindow;
}

TXServerView::Clock::time_point TXServerView::WaitDrawn(std::chrono::milliseconds quiet, Clock::time_point from,
                                                       std::chrono::milliseconds ceiling)
{
  const auto end = Clock::now() + ceiling;
  for (;;) {
    // The quiet period counts from the later of the last drawing and from, capped by the ceiling:
    // with a drawing at 100 ms, from at 0 and quiet 200 ms the deadline is 300 ms; a drawing at
    // 250 ms moves it to 450 ms.
    const auto until = std::min(std::max(FLastDrawing, from) + quiet, end);
    if (Clock::now() >= until)
      return FLastDrawing;
    Handle(true, until);
  }
}

std::uint8_t TXServerView::KeyCode(std::uint32_t keysym)
{
  const xcb_setup_t* setup = xcb_get_setup(FConnection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map{
      xcb_get_keyboard_mapping_reply(
          FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr),
      &free};
  if (!map)
    throw std::runtime_error("no keyboard mapping");
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  // Only the first keysym of each keycode is compared, the one produced without Shift.
  for (int code = 0; code < count; ++code)
    if (syms[code * map->keysyms_per_keycode] == keysym)
      return static_cast<std::uint8_t>(setup->min_keycode + code);
  throw std::runtime_error("a key the keyboard does not have");
}

void TXServerView::Fake(std::uint8_t type, std::uint8_t detail, std::uint32_t window, int x, int y)
{
  // Events take effect when flushed, at the server's current time; x and y only matter for motion.
  xcb_test_fake_input(FConnection, type, detail, XCB_CURRENT_TIME, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 0);
}

void TXServerView::Focus(std::uint32_t window)
{
  xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
}

void TXServerView::CtrlLetter(char letter)
{
  const std::uint8_t control = KeyCode(ControlL);
  // Maps an uppercase letter to its lowercase keysym, which for Latin letters is the ASCII code:
  // 'S' gives 's'.
  const std::uint8_t code = KeyCode(static_cast<std::uint32_t>(letter - 'A' + 'a'));
  // Ctrl is pressed first and released last, so the letter is seen with Ctrl held.
  Fake(XCB_KEY_PRESS, control);
  Fake(XCB_KEY_PRESS, code);
  Fake(XCB_KEY_RELEASE, code);
  Fake(XCB_KEY_RELEASE, control);
}

void TXServerView::Click(int x, int y)
{
  // Motion relative to the root moves the pointer to absolute screen coordinates before the press
  // and release at that spot.
  Fake(XCB_MOTION_NOTIFY, 0, FRoot, x, y);
  Fake(XCB_BUTTON_PRESS, 1);
  Fake(XCB_BUTTON_RELEASE, 1);
}

TXServerView::Clock::time_point TXServerView::Send()
{
  // The time is read after the flush, once the queued input has been written to the server.
  xcb_flush(FConnection);
  return Clock::now();
}

std::pair<int, int> TXServerView::Origin(std::uint32_t window)
{
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at{
      xcb_translate_coordinates_reply(FConnection, xcb_translate_coordinates(FConnection, window, FRoot, 0, 0), nullptr),
      &free};
  // A failed translation, for example a window already gone, yields (0, 0).
  return at ? std::pair<int, int>(at->dst_x, at->dst_y) : std::pair<int, int>(0, 0);
}

TStartedProgram::TStartedProgram(const std::string& path, const std::vector<std::string>& arguments)
{
  // argv[0] is the path itself; the strings outlive the spawn call, and the casts only satisfy
  // posix_spawn's signature.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // On failure FPid is -1, so Started is false and the destructor does nothing.
  if (posix_spawn(&FPid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    FPid = -1;
}

TStartedProgram::~TStartedProgram()
{
  if (FPid <= 0)
    return;
  // SIGKILL cannot be ignored, so the waitpid that reaps the child does not hang on a program that
  // ignores termination.
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
}
