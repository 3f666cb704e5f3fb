#pragma once

#include <QString>

#include <vector>

#include "spreadsheet/cells/Sheet.h"

// What reading a workbook file gave: its sheets, or a notice for the user
// saying why there are none.
struct Workbook {
  std::vector<Sheet> Sheets;
  QString Notice;
};

// Reads .xls, .xlsx, .ods and .csv files in a reader process of their own;
// any other type, and a file that cannot be opened or read, gives a notice.
Workbook ReadWorkbook(const QString& path);
