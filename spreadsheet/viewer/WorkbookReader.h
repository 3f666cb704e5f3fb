#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/posix/UniqueFd.h"
#include "spreadsheet/cells/ReaderAgreement.h"
#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/cells/WorkbookStream.h"

class QSocketNotifier;
class QTimer;

// Reads a workbook in a reader process of its own (ReaderMain.cpp), with at
// most a given memory, in the background: the reader's pipe and its end are
// watched from the event loop, so the window answers throughout. Progress
// hears the share of the file read as the reader reports it; Done hears the
// outcome once, from the event loop, with the sheets when it is Read. A reader
// that crashes, or writes something else than the stream, gives NotAWorkbook;
// one that takes longer than its bound is ended and gives TimedOut. The reader
// ends at once with this object.
class WorkbookReader : public QObject {
public:
  using TProgress = std::function<void(double share)>;
  using TDone = std::function<void(ReaderOutcome outcome, std::vector<Sheet> sheets)>;

  WorkbookReader(const std::string& path, uint64_t memory, TProgress progress, TDone done, QObject* parent);
  ~WorkbookReader() override;

private:
  void Start(const std::string& path, uint64_t memory);
  void TakeStream();
  void StreamEnded(bool whole);
  void Exited();
  void Conclude();
  void Finish(ReaderOutcome outcome);
  void StopWatching();
  void EndReader();

  TProgress FProgress;
  TDone FDone;
  pid_t FPid = -1;
  UniqueFd FOutput;
  UniqueFd FExit;
  QSocketNotifier* FOutputWatch = nullptr;
  QSocketNotifier* FExitWatch = nullptr;
  QTimer* FBound = nullptr;
  WorkbookStreamReader FStream;
  bool FWhole = false;
  // How the reader ended, once it has.
  std::optional<ReaderOutcome> FExitOutcome;
};
