/*
 * Splits the text into cells in one pass, keeping the field so far, whether it is inside quotes,
 * and whether the row has begun. Each comma or line end puts the field into the builder. The cells
 * arrive in order, so Put never refuses them.
 */
#include "spreadsheet/reader/CsvSheet.h"

#include <string>

namespace {
constexpr size_t ProgressStep = size_t(1) << 20;
}

SheetCells ParseCsv(std::string_view text, const ReadProgress& progress)
{
  SheetBuilder sheet;
  // A cell's length byte takes its separator's place: the cells take about
  // as much as the text.
  sheet.Reserve(text.size() + text.size() / 8);
  size_t row = 0;
  size_t column = 0;
  std::string field;
  bool quoted = false;
  bool rowStarted = false;
  size_t nextReport = ProgressStep;
  for (size_t i = 0; i < text.size(); ++i) {
    // Progress is reported at most once per ProgressStep bytes.
    if (i >= nextReport && progress) {
      progress(double(i) / double(text.size()));
      nextReport = i + ProgressStep;
    }
    const char c = text[i];
    if (quoted) {
      if (c != '"')
        field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"')
        field += text[++i];
      else
        quoted = false;
      continue;
    }
    rowStarted = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      sheet.Put(row, column++, field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      // "\r\n" counts as one line break, and a lone "\r" also ends a row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      sheet.Put(row++, column, field);
      field.clear();
      column = 0;
      rowStarted = false;
    } else {
      field += c;
    }
  }
  // The last row counts only when something followed the last line break, so a trailing newline
  // adds no empty row.
  if (rowStarted)
    sheet.Put(row, column, field);
  return sheet.Finish();
}
