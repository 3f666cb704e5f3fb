#pragma once

#include <chrono>

// What the viewer and its reader process (spreadsheet-reader FILE MEMORY)
// agree on: the reader writes the workbook stream (WorkbookStream.h) to its
// standard output, and ends with one of these statuses.
enum class ReaderOutcome : int { Read = 0, NotAWorkbook = 2, TooLarge = 3, TimedOut = 4 };

// How long the reader may take, in processor time and on the clock alike.
constexpr std::chrono::seconds ReaderBound(30);
