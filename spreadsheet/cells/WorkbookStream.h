#pragma once

#include <chrono>
#include <vector>

#include "spreadsheet/cells/Sheet.h"

// Carries parsed sheets from the reader process to the viewer over a pipe,
// in the sheets' own compact form, so that the viewer copies nothing.
class WorkbookStream {
public:
  // Throws std::runtime_error when the pipe breaks.
  static void Write(int fd, const std::vector<Sheet>& sheets);
  // False when the stream breaks off, is not one that Write wrote, or is not
  // over by the deadline.
  static bool Read(int fd, std::chrono::steady_clock::time_point deadline, std::vector<Sheet>& sheets);
};
