#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "spreadsheet/cells/ReaderAgreement.h"
#include "spreadsheet/cells/Sheet.h"

// Reads the workbook at path in a reader process of its own, with at most
// memory bytes; sheets holds the workbook's sheets when the outcome is Read,
// and progress hears the share of the file read as the reader reports it. A
// reader that crashes, or writes something else than the stream, gives
// NotAWorkbook.
ReaderOutcome ReadInReaderProcess(const std::string& path, uint64_t memory, std::vector<Sheet>& sheets,
                                  const std::function<void(double share)>& progress);
