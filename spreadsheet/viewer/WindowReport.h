#pragma once

#include <QObject>

#include <vector>

#include "platform/posix/UniqueFd.h"

class QWidget;

// Tells the shell that started this program that its window exists
// (platform/winapi/ShellReport.h): once a lookup by title can find the window,
// its id goes to the shell's pipe, and to the pipe of every later start that
// handed its workbook over to this program (Add). Started any other way, the
// program reports nothing of its own.
//
// A pipe is written without waiting: one that has no room yet is written as it
// makes room, and given up when the shell would have stopped waiting, so that
// a peer that passes a full pipe cannot hold the window.
class WindowReport : public QObject {
public:
  // The pipe that the shell handed to this program, -1 when there is none.
  static int ShellPipe();

  explicit WindowReport(QWidget& window);

  // A window that stays unmapped until someone docks it is findable once the
  // server holds it with its title; a shown one once it is first exposed.
  void Findable();
  // Reports the window on fd, and closes it: at once when the window can be
  // found, else as soon as it can.
  void Add(UniqueFd fd);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Send(UniqueFd fd);

  QWidget& FWindow;
  std::vector<UniqueFd> FWaiting;
  bool FFindable = false;
};
