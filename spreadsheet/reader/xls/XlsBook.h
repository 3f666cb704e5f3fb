#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/reader/ReadProgress.h"

// Reads every sheet of an .xls workbook through FreeXL, with the stored
// results of its formula cells, telling progress the share of the sheets'
// rows taken. Throws std::runtime_error when the file is not a workbook
// that can be read, std::bad_alloc when FreeXL runs out of memory.
std::vector<Sheet> ReadXls(const std::string& path, const ReadProgress& progress);
