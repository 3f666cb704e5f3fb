#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/reader/ReadProgress.h"

// Reads a workbook file in this process, its format decided by what the
// file holds, whatever its name says: a compound document is an .xls
// workbook, a zip package an .ods (its "mimetype" part says so) or an .xlsx
// (it has "[Content_Types].xml"), and anything else without zero bytes is
// comma-separated text. Reports its progress from 0 at the start to 1 once
// the sheets are there. Throws std::runtime_error when the file is not a
// workbook that can be read, and std::length_error or std::bad_alloc when
// it is too large to be read.
// The viewer calls it only inside the reader process (WorkbookReader.h).
std::vector<Sheet> ReadWorkbookFile(const std::string& path, const ReadProgress& progress);
