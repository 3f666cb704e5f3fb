#include "spreadsheet/WindowReport.h"

#include <QGuiApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

WindowReport::WindowReport(QWidget& window) : FWindow(window)
{
  const char* show = std::getenv(ShowVariable);
  FHidden = show && std::string_view(show) == "0";
  const char* value = std::getenv(FdVariable);
  // The variables are for this program alone: nothing it starts may inherit them.
  unsetenv(ShowVariable);
  if (!value)
    return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  unsetenv(FdVariable);
  if (end == value || *end || fd < 0 || fcntl(int(fd), F_SETFD, FD_CLOEXEC) != 0)
    return;
  FFd = int(fd);
  FWindow.winId();
  FWindow.windowHandle()->installEventFilter(this);
}

WindowReport::~WindowReport()
{
  QCoreApplication::instance()->removeNativeEventFilter(this);
  Close();
}

void WindowReport::Show()
{
  if (!FHidden) {
    FWindow.show();
    return;
  }
  FWindow.winId();
  QCoreApplication::instance()->installNativeEventFilter(this);
  // A round trip: the server holds the window and its title before the shell's
  // caller looks for it.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  Send();
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event)
{
  // The first exposure comes after the server has mapped the window, so a
  // lookup that the shell's caller makes next finds it.
  if (FFd >= 0 && event->type() == QEvent::Expose && FWindow.windowHandle()->isExposed())
    Send();
  return QObject::eventFilter(watched, event);
}

bool WindowReport::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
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

void WindowReport::Send()
{
  if (FFd < 0)
    return;
  const std::string line = std::to_string(FWindow.winId()) + "\n";
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(FFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += size_t(n);
  }
  Close();
}

void WindowReport::Close()
{
  if (FFd < 0)
    return;
  FWindow.windowHandle()->removeEventFilter(this);
  close(FFd);
  FFd = -1;
}
