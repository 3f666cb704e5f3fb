#pragma once

#include <string_view>

#include "spreadsheet/cells/SheetCells.h"
#include "spreadsheet/reader/ReadProgress.h"

// Splits comma-separated text into rows of fields, in one pass: fields in
// double quotes may hold commas, line breaks and doubled quotes. Reports
// the share of the text split every mebibyte or so, where progress is given.
SheetCells ParseCsv(std::string_view text, const ReadProgress& progress = {});
