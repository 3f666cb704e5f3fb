#pragma once

#include <string>

#include "spreadsheet/cells/SheetCells.h"

// One sheet of a workbook: its name (UTF-8) and its cells.
struct Sheet {
  std::string Name;
  SheetCells Cells;
};
