#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"

// Reads every sheet of an .xls workbook through FreeXL, with the stored
// results of its formula cells. Throws std::runtime_error when the file is
// not a workbook that can be read.
std::vector<Sheet> ReadXls(const std::string& path);
