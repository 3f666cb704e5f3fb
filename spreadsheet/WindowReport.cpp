#include "spreadsheet/WindowReport.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

WindowReport::WindowReport(QWidget& window) : FWindow(window)
{
  const char* value = std::getenv(FdVariable);
  if (!value)
    return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // The variable is for this program alone: nothing it starts may inherit it.
  unsetenv(FdVariable);
  if (end == value || *end || fd < 0 || fcntl(int(fd), F_SETFD, FD_CLOEXEC) != 0)
    return;
  FFd = int(fd);
  FWindow.winId();
  FWindow.windowHandle()->installEventFilter(this);
}

WindowReport::~WindowReport()
{
  Close();
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event)
{
  // The first exposure comes after the server has mapped the window, so a
  // lookup that the shell's caller makes next finds it.
  if (FFd >= 0 && event->type() == QEvent::Expose && FWindow.windowHandle()->isExposed()) {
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
  return QObject::eventFilter(watched, event);
}

void WindowReport::Close()
{
  if (FFd < 0)
    return;
  FWindow.windowHandle()->removeEventFilter(this);
  close(FFd);
  FFd = -1;
}
