#include "spreadsheet/viewer/WindowReport.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>

#include "platform/posix/Descriptors.h"
#include "platform/winapi/ShellReport.h"

int WindowReport::ShellPipe()
{
  const char* value = std::getenv(ShellReport::FdVariable);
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
  // The variable is for this program alone: nothing it starts may inherit it.
  unsetenv(ShellReport::FdVariable);
  if (fd >= 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0)
    FWaiting.emplace_back(fd);
  FWindow.winId();
  FWindow.windowHandle()->installEventFilter(this);
}

void WindowReport::Findable()
{
  if (FFindable)
    return;
  FFindable = true;
  for (UniqueFd& fd : FWaiting)
    Send(std::move(fd));
  FWaiting.clear();
}

void WindowReport::Add(UniqueFd fd)
{
  if (FFindable)
    Send(std::move(fd));
  else
    FWaiting.push_back(std::move(fd));
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event)
{
  // The first exposure comes after the server has mapped the window, so a
  // lookup that the shell's caller makes next finds it.
  if (event->type() == QEvent::Expose && FWindow.windowHandle()->isExposed())
    Findable();
  return QObject::eventFilter(watched, event);
}

void WindowReport::Send(UniqueFd fd)
{
  struct Line {
    UniqueFd Fd;
    std::string Text;
    size_t Written = 0;
    // False while the pipe has no room for the rest. A pipe that was said
    // to have room and takes nothing has lost its reader.
    bool Over(bool hadRoom)
    {
      const size_t n = WriteSome(Fd.Get(), Text.data() + Written, Text.size() - Written);
      Written += n;
      return Written == Text.size() || (hadRoom && n == 0);
    }
  };
  fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) | O_NONBLOCK);
  auto line = std::make_shared<Line>(Line{std::move(fd), std::to_string(FWindow.winId()) + "\n"});
  if (line->Over(false))
    return;
  // The pipe closes with the notifier: written, or given up at the bound.
  auto* room = new QSocketNotifier(line->Fd.Get(), QSocketNotifier::Write, this);
  connect(room, &QSocketNotifier::activated, room, [room, line] {
    if (line->Over(true)) {
      room->setEnabled(false);
      room->deleteLater();
    }
  });
  QTimer::singleShot(ShellReport::Bound, room, [room] {
    room->setEnabled(false);
    room->deleteLater();
  });
}
