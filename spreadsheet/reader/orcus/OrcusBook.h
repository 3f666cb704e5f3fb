#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"

// Reads every sheet of an .xlsx or .ods workbook through liborcus: texts,
// numbers, booleans, dates as text, and the stored results of formula
// cells. Throws std::runtime_error when the file is not a workbook that can
// be read.
std::vector<Sheet> ReadXlsx(const std::string& path);
std::vector<Sheet> ReadOds(const std::string& path);
