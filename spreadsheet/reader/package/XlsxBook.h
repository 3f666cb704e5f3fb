#pragma once

#include <string>
#include <vector>

#include "spreadsheet/cells/Sheet.h"
#include "spreadsheet/reader/ReadProgress.h"
#include "spreadsheet/reader/package/ZipArchive.h"

// Reads every sheet of an .xlsx workbook in the order of its workbook part,
// each sheet's XML once and straight into its cells: texts (shared and
// inline), numbers (in a date format as dates), booleans, errors and the
// stored results of formulas. Throws std::runtime_error when the package
// is not such a workbook.
std::vector<Sheet> ReadXlsx(const ZipArchive& archive);
