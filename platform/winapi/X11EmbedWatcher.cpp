#include "platform/winapi/X11EmbedWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWindow>

#include "platform/winapi/X11EmbedContainer.h"
#include "platform/winapi/X11Xcb.h"

namespace winapi {

namespace {

// Whether the window holding the keyboard focus is a docked window of another
// process, or lies inside one.
bool FocusInDockedWindow(xcb_connection_t* c)
{
  xcb_generic_error_t* error = nullptr;
  auto focus = xcb::Take(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &error), error);
  xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
  // Programs focus their own top-level window, or a window a few levels in.
  for (int depth = 0; depth < 8 && window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT; ++depth) {
    if (TX11EmbedContainer::Holding(window))
      return true;
    auto tree = xcb::Take(xcb_query_tree_reply(c, xcb_query_tree(c, window), &error), error);
    if (!tree || tree->parent == tree->root)
      return false;
    window = tree->parent;
  }
  return false;
}

}

TX11EmbedWatcher* TX11EmbedWatcher::Instance()
{
  static QPointer<TX11EmbedWatcher> instance;
  if (!instance && QCoreApplication::instance() && xcb::QtConnection()) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
      xcb_disconnect(connection);
      return nullptr;
    }
    instance = new TX11EmbedWatcher(connection);
  }
  return instance;
}

TX11EmbedWatcher::TX11EmbedWatcher(xcb_connection_t* connection)
    : QObject(QCoreApplication::instance()), FConnection(connection),
      FNotifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
  connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
  QCoreApplication::instance()->installEventFilter(this);
}

TX11EmbedWatcher::~TX11EmbedWatcher()
{
  FNotifier.reset();
  xcb_disconnect(FConnection);
}

void TX11EmbedWatcher::Watch(xcb_window_t window)
{
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &mask);
  // Synchronous: the pointer waits until the focus has moved, then the press
  // goes on to the window as if nothing had caught it.
  xcb_grab_button(FConnection, 0, window, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC,
                  XCB_NONE, XCB_NONE, XCB_BUTTON_INDEX_ANY, XCB_MOD_MASK_ANY);
  xcb_flush(FConnection);
}

void TX11EmbedWatcher::Unwatch(xcb_window_t window)
{
  const uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
  xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &mask);
  xcb_ungrab_button(FConnection, XCB_BUTTON_INDEX_ANY, window, XCB_MOD_MASK_ANY);
  xcb_flush(FConnection);
}

void TX11EmbedWatcher::ReadEvents()
{
  while (xcb::Reply<xcb_generic_event_t> event{xcb_poll_for_event(FConnection)}) {
    switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS: {
      const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
      xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, press->event, press->time);
      xcb_allow_events(FConnection, XCB_ALLOW_REPLAY_POINTER, press->time);
      xcb_flush(FConnection);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get());
      // A docked program that exits takes its frame with it.
      if (TX11EmbedContainer* container = TX11EmbedContainer::Holding(destroyed->window)) {
        container->WindowGone();
        container->deleteLater();
      }
      break;
    }
    default:
      break;
    }
  }
  if (xcb_connection_has_error(FConnection))
    FNotifier->setEnabled(false);
}

bool TX11EmbedWatcher::eventFilter(QObject* watched, QEvent* event)
{
  // A press reaches the window it happened in once; widgets see it again on
  // its way up.
  if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
    xcb_connection_t* c = xcb::QtConnection();
    if (c && FocusInDockedWindow(c)) {
      QWindow* top = static_cast<QWindow*>(watched);
      while (top->parent())
        top = top->parent();
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(top->winId()), XCB_CURRENT_TIME);
      xcb_flush(c);
    }
  }
  return QObject::eventFilter(watched, event);
}

}
