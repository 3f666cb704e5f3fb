#pragma once

#include <QObject>

#include <vector>

class QWidget;

// Tells the shell that started this program that its window exists: the
// shell hands over the write end of a pipe, whose number it puts in the
// environment variable below; once the window is mapped, its X11 window id
// is written there in decimal, with a line break, and the pipe is closed.
// Started any other way, the program reports nothing of its own; a pipe of
// a later start that handed its workbook over to this program is reported
// the same way (Add).
class WindowReport : public QObject {
public:
  static constexpr const char* FdVariable = "SLOT_CONSOLES_WINDOW_FD";

  // The pipe that the shell handed to this program, -1 when there is none.
  static int ShellPipe();

  explicit WindowReport(QWidget& window);
  ~WindowReport() override;

  // Reports the window on fd, and closes it: at once when the window has
  // been mapped, else as soon as it is.
  void Add(int fd);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Flush();

  QWidget& FWindow;
  std::vector<int> FFds;
  bool FMapped = false;
};
