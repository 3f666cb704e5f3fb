#pragma once

#include <QString>

#include <string>

#include "platform/posix/Descriptors.h"
#include "platform/posix/UniqueFd.h"

class QSocketNotifier;
class QWidget;
class WindowReport;

// One viewer per workbook and user. The first viewer of a file claims it: it
// holds a lock for as long as it runs and listens on a local socket, both
// named after the file in a folder that only the user may enter. A later
// viewer of the same file hands it over to that one instead of opening it: it
// passes on the pipe on which the shell waits for a window (WindowReport), and
// the running viewer shows its window and reports it there.
//
// A file is known by what its real path names, its device and inode, which
// the claiming viewer holds open so that no other file can take them: a file
// renamed while open still meets its viewer, and a new file under the old
// name does not. A viewer that ended without cleaning up leaves its socket
// behind but not its lock, so the next viewer of the file takes over; a
// viewer whose socket was removed or replaced keeps its lock with nobody
// listening, so after a moment the next viewer opens the file itself.
//
// The running viewer never waits for a peer: a connection that says nothing
// for a while is dropped, and out of descriptors it pauses rather than spin
// on the connections it cannot take yet.
class WorkbookHandOver {
public:
  explicit WorkbookHandOver(const QString& path);
  ~WorkbookHandOver();
  WorkbookHandOver(const WorkbookHandOver&) = delete;
  WorkbookHandOver& operator=(const WorkbookHandOver&) = delete;

  // False when a running viewer has the workbook, or has it and did not answer
  // in time: then this viewer shows nothing, so that no workbook has two
  // windows. True when this viewer shows the workbook itself, claimed or, where
  // the file or the folder allows no claim, unshared.
  bool OpensHere() const { return FOpensHere; }

  // Takes the hand-overs of later viewers for window, from the event loop on;
  // what it makes for that goes with window.
  void Serve(QWidget& window, WindowReport& report);

private:
  enum class TOutcome { Done, Retry, NotListening, TimedOut, Unshared };

  TOutcome HandOver(const std::string& socketPath, int shellPipe, Deadline deadline) const;
  bool Listen(const std::string& socketPath, UniqueFd lock);
  void Accept(QWidget& window, WindowReport& report);

  UniqueFd FWorkbook;
  UniqueFd FLock;
  UniqueFd FListener;
  QSocketNotifier* FListening = nullptr;
  std::string FLockPath;
  std::string FSocketPath;
  bool FOpensHere = true;
};
