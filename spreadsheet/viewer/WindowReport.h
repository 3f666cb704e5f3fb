#pragma once

#include <QAbstractNativeEventFilter>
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
//
// The shell also passes its show command. For SW_HIDE (0) the window is
// made but not mapped, and reported at once: the program that asked for it
// hidden docks it, and the window shows itself when that program maps it, so
// that it is never seen outside; a window that nobody has docked after some
// seconds shows where it is. Any other command shows it as usual.
class WindowReport : public QObject, public QAbstractNativeEventFilter {
public:
  static constexpr const char* FdVariable = "SLOT_CONSOLES_WINDOW_FD";
  static constexpr const char* ShowVariable = "SLOT_CONSOLES_SHOW_COMMAND";

  // The pipe that the shell handed to this program, -1 when there is none.
  static int ShellPipe();

  explicit WindowReport(QWidget& window);
  ~WindowReport() override;

  // Shows the window as the shell asked.
  void Show();
  // Reports the window on fd, and closes it: at once when the window can be
  // found, else as soon as it can.
  void Add(int fd);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  void Flush();

  QWidget& FWindow;
  std::vector<int> FFds;
  bool FHidden = false;
  // Mapped, or made hidden and known to the server with its title.
  bool FFindable = false;
};
