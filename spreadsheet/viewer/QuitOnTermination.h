#pragma once

#include <QObject>

#include "platform/posix/UniqueFd.h"

// Ends the event loop when the program is asked to end (SIGTERM, SIGINT,
// SIGHUP), so that it goes as it goes when its window closes: its reader
// ended, its lock and socket removed. The handler only writes to a pipe that
// the event loop watches, as a handler may do little else.
class QuitOnTermination : public QObject {
public:
  QuitOnTermination();
  ~QuitOnTermination() override;

private:
  UniquePipe FWake;
};
