#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/reader/ReadProgress.h"

// Reads a workbook file in this process: .xls, .xlsx and .ods by what the
// file holds, whatever its name says, and comma-separated text from a .csv
// file that is none of them. Throws
// std::runtime_error when the file is not a workbook that can be read.
// Reports its progress from 0 at the start to 1 once the sheets are there.
// The viewer calls it only inside the reader process (WorkbookReader.h).
std::vector<Sheet> ReadWorkbookFile(const std::string& path, const ReadProgress& progress);
