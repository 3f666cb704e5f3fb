#include "spreadsheet/WindowReport.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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
  // The variable is for this program alone: nothing it starts may inherit it.
  unsetenv(FdVariable);
  if (fd >= 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0)
    FFds.push_back(fd);
  FWindow.winId();
  FWindow.windowHandle()->installEventFilter(this);
}

WindowReport::~WindowReport()
{
  for (int fd : FFds)
    close(fd);
}

void WindowReport::Add(int fd)
{
  FFds.push_back(fd);
  if (FMapped)
    Flush();
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event)
{
  // The first exposure comes after the server has mapped the window, so a
  // lookup that the shell's caller makes next finds it.
  if (!FMapped && event->type() == QEvent::Expose && FWindow.windowHandle()->isExposed()) {
    FMapped = true;
    Flush();
  }
  return QObject::eventFilter(watched, event);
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
