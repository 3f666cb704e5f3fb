#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "spreadsheet/reader/WorkbookFile.h"
#include "spreadsheet/viewer/WorkbookReader.h"
#include "spreadsheet/cells/WorkbookStream.h"

// spreadsheet-reader FILE MEMORY: reads the workbook FILE with at most
// MEMORY bytes and writes its sheets to standard output
// (spreadsheet/WorkbookStream.h); the exit status says how it went
// (spreadsheet/WorkbookReader.h). The viewer runs it, so that a workbook
// that makes a library crash, loop or take all memory costs only this
// process.
int main(int argc, char** argv)
{
  if (argc != 3)
    return ReaderExit::NotAWorkbook;
  const rlimit cpu{ReaderSeconds, ReaderSeconds};
  setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
  // The address sanitizer keeps terabytes of address space for its shadow
  // memory: under it, only the time limit holds.
  const rlim_t memory = std::strtoull(argv[2], nullptr, 10);
  const rlimit space{memory, memory};
  setrlimit(RLIMIT_AS, &space);
#endif
  try {
    WorkbookStream::Write(STDOUT_FILENO, ReadWorkbookFile(argv[1]));
  } catch (const std::bad_alloc&) {
    return ReaderExit::TooLarge;
  } catch (const std::length_error&) {
    return ReaderExit::TooLarge;
  } catch (const std::exception&) {
    return ReaderExit::NotAWorkbook;
  }
  return ReaderExit::Read;
}
