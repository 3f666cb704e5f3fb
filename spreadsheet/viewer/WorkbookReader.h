#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"

// How the reader process (ReaderMain.cpp) ended: its exit status, or what
// the viewer made of it.
namespace ReaderExit {
enum : int { Read = 0, NotAWorkbook = 2, TooLarge = 3, TimedOut = 4 };
}

// How long the reader may take, in seconds of processor time and of the
// clock alike.
constexpr unsigned ReaderSeconds = 30;

// Reads the workbook at path in a reader process of its own, with at most
// memory bytes, and gives one of the results above; sheets holds the
// workbook's sheets when the result is Read. A reader that crashes, or
// writes something else than sheets, gives NotAWorkbook.
int ReadInReaderProcess(const std::string& path, uint64_t memory, std::vector<Sheet>& sheets);
