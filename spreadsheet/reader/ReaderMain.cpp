#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "spreadsheet/cells/ReaderAgreement.h"
#include "spreadsheet/cells/WorkbookStream.h"
#include "spreadsheet/reader/WorkbookFile.h"

namespace {

// The window shows the share read in steps of a percent: more records would
// only cost both processes time.
constexpr double ProgressStep = 0.01;

int Status(ReaderOutcome outcome)
{
  return static_cast<int>(outcome);
}

} // namespace

// spreadsheet-reader FILE MEMORY: reads the workbook FILE with at most
// MEMORY bytes and writes its progress and sheets to standard output
// (spreadsheet/cells/WorkbookStream.h); the exit status says how it went
// (spreadsheet/cells/ReaderAgreement.h). The viewer runs it, so that a
// workbook that makes a library crash, loop or take all memory costs only
// this process.
int main(int argc, char** argv)
{
  if (argc != 3)
    return Status(ReaderOutcome::NotAWorkbook);
  const rlim_t seconds = rlim_t(ReaderBound.count());
  const rlimit cpu{seconds, seconds};
  setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
  // The address sanitizer keeps terabytes of address space for its shadow
  // memory: under it, only the time limit holds.
  const rlim_t memory = std::strtoull(argv[2], nullptr, 10);
  const rlimit space{memory, memory};
  setrlimit(RLIMIT_AS, &space);
#endif
  try {
    WorkbookStreamWriter stream(STDOUT_FILENO);
    double reported = -1;
    const ReadProgress progress = [&](double share) {
      if (share >= reported + ProgressStep || (share >= 1 && reported < 1)) {
        stream.Progress(share);
        reported = share;
      }
    };
    stream.Sheets(ReadWorkbookFile(argv[1], progress));
  } catch (const std::bad_alloc&) {
    return Status(ReaderOutcome::TooLarge);
  } catch (const std::length_error&) {
    return Status(ReaderOutcome::TooLarge);
  } catch (const std::exception&) {
    return Status(ReaderOutcome::NotAWorkbook);
  }
  return Status(ReaderOutcome::Read);
}
