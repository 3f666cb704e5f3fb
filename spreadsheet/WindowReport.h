#pragma once

#include <QObject>

class QWidget;

// Tells the shell that started this program that its window exists: the
// shell hands over the write end of a pipe, whose number it puts in the
// environment variable below; once the window is mapped, its X11 window id
// is written there in decimal, with a line break, and the pipe is closed.
// Started any other way, the program reports nothing.
class WindowReport : public QObject {
public:
  static constexpr const char* FdVariable = "SLOT_CONSOLES_WINDOW_FD";

  explicit WindowReport(QWidget& window);
  ~WindowReport() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Close();

  QWidget& FWindow;
  int FFd = -1;
};
