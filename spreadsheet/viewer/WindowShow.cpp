#include "spreadsheet/viewer/WindowShow.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

#include "platform/winapi/ShellReport.h"
#include "spreadsheet/viewer/WindowReport.h"

WindowShow::WindowShow(QWidget& window) : FWindow(window)
{
  const char* show = std::getenv(ShellReport::ShowVariable);
  FHidden = show && std::string_view(show) == "0";
  // The variable is for this program alone: nothing it starts may inherit it.
  unsetenv(ShellReport::ShowVariable);
}

WindowShow::~WindowShow()
{
  QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowShow::Show(WindowReport& report)
{
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!FHidden || !x11) {
    FWindow.show();
    return;
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
  // A round trip: the server holds the window and its title before the shell's
  // caller looks for it.
  xcb_connection_t* c = x11->connection();
  FWindow.winId();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  report.Findable();
  // The shell's caller has long had the report by then, as the shell waits
  // for it no longer.
  QTimer::singleShot(ShellReport::Bound, this, [this, c] {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(FWindow.winId())), nullptr);
    const bool topLevel = tree && tree->parent == tree->root;
    std::free(tree);
    if (topLevel && !FWindow.isVisible())
      FWindow.show();
  });
}

bool WindowShow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
  // Mapped by the program that docked it: from now on it is shown, and painted.
  if (eventType == "xcb_generic_event_t") {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
        reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == FWindow.winId() && !FWindow.isVisible())
      QMetaObject::invokeMethod(this, [this] { FWindow.show(); }, Qt::QueuedConnection);
  }
  return false;
}
