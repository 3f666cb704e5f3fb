#include "spreadsheet/viewer/WindowReport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
// The shell waits five seconds for the report.
constexpr std::chrono::seconds UndockedBound(5);
}

int WindowReport::ShellPipe()
{
  const char* value = std::getenv(FdVariable);
  if (!value)
    return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (end == value || *end || fd < 0 || fd > INT_MAX || fcntl(int(fd), F_GETFD) < 0)
    return -1;
  return int(fd);
}

WindowReport::WindowReport(QWidget& window) : FWindow(window)
{
  // A shell that gave up waiting has closed its end: then the report is
  // lost, never the viewer.
  std::signal(SIGPIPE, SIG_IGN);
  const int fd = ShellPipe();
  const char* show = std::getenv(ShowVariable);
  FHidden = show && std::string_view(show) == "0";
  // The variables are for this program alone: nothing it starts may inherit them.
  unsetenv(FdVariable);
  unsetenv(ShowVariable);
  if (fd >= 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0)
    FFds.push_back(fd);
  FWindow.winId();
  FWindow.windowHandle()->installEventFilter(this);
}

WindowReport::~WindowReport()
{
  QCoreApplication::instance()->removeNativeEventFilter(this);
  for (int fd : FFds)
    close(fd);
}

void WindowReport::Show()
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
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  FFindable = true;
  Flush();
  // A window that nobody docks is shown where it is, so that the user can
  // reach the workbook all the same: the shell's caller has long had the
  // report by then, as the shell waits for it no longer.
  QTimer::singleShot(UndockedBound, this, [this, c] {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(FWindow.winId())), nullptr);
    const bool topLevel = tree && tree->parent == tree->root;
    std::free(tree);
    if (topLevel && !FWindow.isVisible())
      FWindow.show();
  });
}

void WindowReport::Add(int fd)
{
  FFds.push_back(fd);
  if (FFindable)
    Flush();
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event)
{
  // The first exposure comes after the server has mapped the window, so a
  // lookup that the shell's caller makes next finds it.
  if (!FFindable && event->type() == QEvent::Expose && FWindow.windowHandle()->isExposed()) {
    FFindable = true;
    Flush();
  }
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

void WindowReport::Flush()
{
  const std::string line = std::to_string(FWindow.winId()) + "\n";
  for (int fd : FFds) {
    for (size_t done = 0; done < line.size();) {
      const ssize_t n = write(fd, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      done += size_t(n);
    }
    close(fd);
  }
  FFds.clear();
}
