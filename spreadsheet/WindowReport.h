#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Tells the shell that started this program that its window exists: the
// shell hands over the write end of a pipe, whose number it puts in the
// environment variable below; once the window is mapped, its X11 window id
// is written there in decimal, with a line break, and the pipe is closed.
// Started any other way, the program reports nothing.
//
// The shell also passes its show command. For SW_HIDE (0) the window is
// made but not mapped, and reported at once: the program that asked for it
// hidden docks it, and the window shows itself when that program maps it, so
// that it is never seen outside. Any other command shows it as usual.
class WindowReport : public QObject, public QAbstractNativeEventFilter {
public:
  static constexpr const char* FdVariable = "SLOT_CONSOLES_WINDOW_FD";
  static constexpr const char* ShowVariable = "SLOT_CONSOLES_SHOW_COMMAND";

  explicit WindowReport(QWidget& window);
  ~WindowReport() override;

  // Shows the window as the shell asked.
  void Show();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  void Send();
  void Close();

  QWidget& FWindow;
  int FFd = -1;
  bool FHidden = false;
};
