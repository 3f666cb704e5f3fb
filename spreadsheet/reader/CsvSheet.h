#pragma once

#include <string_view>

#include "spreadsheet/cells/SheetCells.h"

// Splits comma-separated text into rows of fields, in one pass: fields in
// double quotes may hold commas, line breaks and doubled quotes.
SheetCells ParseCsv(std::string_view text);
