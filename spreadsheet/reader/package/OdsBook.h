#pragma once

#include <vector>

#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/reader/package/ZipArchive.h"

// Reads every table of an .ods workbook from its content part, once and
// straight into the cells: texts, numbers, booleans, dates and the stored
// results of formulas. Repeated rows and cells are cut off at the sheet's
// edge (the cells note where content was cut off); repeats that would add more than a few million cells are refused
// (std::length_error), so that a small file cannot claim a huge sheet.
// Throws std::runtime_error when the package is not such a workbook.
std::vector<Sheet> ReadOds(const ZipArchive& archive);
