#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;
class WindowReport;

// Shows the window as the shell's show command asks
// (platform/winapi/ShellReport.h). For SW_HIDE (0) the window is made but not
// mapped, and reported at once: the program that asked for it hidden docks
// it, and the window shows itself when that program maps it, so that it is
// never seen outside; a window that nobody has docked once the shell has
// stopped waiting shows where it is, so that the user can reach the workbook
// all the same. Any other command, or none, shows it as usual.
class WindowShow : public QObject, public QAbstractNativeEventFilter {
public:
  explicit WindowShow(QWidget& window);
  ~WindowShow() override;

  void Show(WindowReport& report);

protected:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  QWidget& FWindow;
  bool FHidden = false;
};
