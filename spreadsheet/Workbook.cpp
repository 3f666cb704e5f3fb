/*
 * Turns a .csv or .xls file into sheets of cell text. ReadWorkbook picks the reader by suffix:
 * ParseCsv splits UTF-8 text itself, and ReadXls walks each FreeXL worksheet cell by cell through
 * CellText. Any failure leaves no sheets and a notice for the user.
 */
#include "spreadsheet/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace {

QString CellText(const FreeXL_CellValue& cell)
{
  // Integers print plainly, doubles with up to 15 significant digits; FreeXL delivers text, dates
  // and times as UTF-8 strings, and every other type gives an empty string.
  switch (cell.type) {
  case FREEXL_CELL_INT:
    return QString::number(cell.value.int_value);
  case FREEXL_CELL_DOUBLE:
    return QString::number(cell.value.double_value, 'g', 15);
  case FREEXL_CELL_TEXT:
  case FREEXL_CELL_SST_TEXT:
  case FREEXL_CELL_DATE:
  case FREEXL_CELL_DATETIME:
  case FREEXL_CELL_TIME:
    return QString::fromUtf8(cell.value.text_value);
  default:
    return QString();
  }
}

// FreeXL wants its handle closed even when opening failed.
class FreeXlHandle {
public:
  ~FreeXlHandle() { freexl_close(FHandle); }
  const void* FHandle = nullptr;
};

bool ReadXls(const QString& path, QList<Sheet>& sheets)
{
  FreeXlHandle xls;
  if (freexl_open(QFile::encodeName(path).constData(), &xls.FHandle) != FREEXL_OK)
    return false;
  unsigned int count = 0;
  if (freexl_get_info(xls.FHandle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    return false;
  // Each sheet must be made active before its dimensions and cells can be read; a failure on any
  // sheet fails the whole file.
  for (unsigned short index = 0; index < count; ++index) {
    Sheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.FHandle, index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(xls.FHandle, index) != FREEXL_OK)
      return false;
    sheet.Name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.FHandle, &rows, &columns) != FREEXL_OK)
      return false;
    for (unsigned int r = 0; r < rows; ++r) {
      QStringList row;
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        // A cell that cannot be read stays an empty field, so every row has exactly columns
        // fields.
        row << (freexl_get_cell_value(xls.FHandle, r, c, &cell) == FREEXL_OK ? CellText(cell) : QString());
      }
      sheet.Rows << row;
    }
    sheets << sheet;
  }
  return true;
}

} // namespace

QList<QStringList> ParseCsv(const QString& text)
{
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  bool rowStarted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Inside quotes a doubled quote stands for one quote and a single one ends the quoting; text
    // after the closing quote joins the same field, so a"b"c gives abc.
    if (quoted) {
      if (c != u'"')
        field += c;
      else if (i + 1 < text.size() && text[i + 1] == u'"')
        field += text[++i];
      else
        quoted = false;
      continue;
    }
    // Any character outside quotes starts a row, so a last line without a line break still counts,
    // text ending in a line break adds no empty row, and an empty line gives a row with one empty
    // field.
    rowStarted = true;
    if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      row << field;
      field.clear();
    } else if (c == u'\n' || c == u'\r') {
      // CR LF counts as one line break; a lone CR or LF also ends the row.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      row << field;
      field.clear();
      rows << row;
      row.clear();
      rowStarted = false;
    } else {
      field += c;
    }
  }
  // Example: "a," gives one row holding "a" and an empty field.
  if (rowStarted) {
    row << field;
    rows << row;
  }
  return rows;
}

Workbook ReadWorkbook(const QString& path)
{
  Workbook book;
  const QFileInfo info(path);
  QFile file(path);
  // isFile turns away directories and missing paths before any open.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    book.Notice = QStringLiteral("The file \"%1\" cannot be opened.").arg(info.fileName());
    return book;
  }
  // The reader is chosen by the suffix alone, in any letter case; the contents are not checked.
  const QString suffix = info.suffix().toLower();
  if (suffix == u"csv") {
    // The whole file is decoded as UTF-8 into one sheet named after the file without its last
    // suffix: q1.sales.csv gives q1.sales.
    book.Sheets << Sheet{info.completeBaseName(), ParseCsv(QString::fromUtf8(file.readAll()))};
  } else if (suffix == u"xls") {
    // The file is closed here because FreeXL opens the path by itself.
    file.close();
    if (!ReadXls(path, book.Sheets)) {
      // Sheets read before the failure are dropped, so a notice never comes with partial sheets.
      book.Sheets.clear();
      book.Notice = QStringLiteral("The file \"%1\" is not a workbook that can be read.").arg(info.fileName());
    }
  } else {
    book.Notice = QStringLiteral("The format of \"%1\" cannot be read: this viewer reads .xls and .csv workbooks.")
                      .arg(info.fileName());
  }
  return book;
}
