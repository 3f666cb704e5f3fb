#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One sheet of a workbook: its name and its cells as text, row by row.
struct Sheet {
  QString Name;
  QList<QStringList> Rows;
};

// What reading a workbook file gave: its sheets, or a notice for the user
// saying why there are none.
struct Workbook {
  QList<Sheet> Sheets;
  QString Notice;
};

// Reads .xls (through FreeXL) and .csv files; any other type, and a file
// that cannot be opened or read, gives a notice.
Workbook ReadWorkbook(const QString& path);

// Splits comma-separated text into rows of fields: fields in double quotes
// may hold commas, line breaks and doubled quotes.
QList<QStringList> ParseCsv(const QString& text);
