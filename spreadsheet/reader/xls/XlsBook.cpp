#include "spreadsheet/reader/xls/XlsBook.h"

#include <new>
#include <stdexcept>

#include <freexl.h>

#include "spreadsheet/reader/xls/CompoundFile.h"
#include "spreadsheet/reader/FileBytes.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/reader/xls/XlsRecords.h"

namespace {

std::string CellText(const FreeXL_CellValue& cell)
{
  switch (cell.type) {
  case FREEXL_CELL_INT:
    return std::to_string(cell.value.int_value);
  case FREEXL_CELL_DOUBLE:
    return NumberText(cell.value.double_value);
  case FREEXL_CELL_TEXT:
  case FREEXL_CELL_SST_TEXT:
  case FREEXL_CELL_DATE:
  case FREEXL_CELL_DATETIME:
  case FREEXL_CELL_TIME:
    return cell.value.text_value ? cell.value.text_value : "";
  default:
    return {};
  }
}

// FreeXL wants its handle closed even when opening failed.
class FreeXlHandle {
public:
  ~FreeXlHandle() { freexl_close(FHandle); }
  const void* FHandle = nullptr;
};

// FreeXL's answer: out of memory the workbook is too large to be read,
// any other failure leaves it not a workbook that can be read.
void Check(int status)
{
  if (status == FREEXL_INSUFFICIENT_MEMORY)
    throw std::bad_alloc();
  if (status != FREEXL_OK)
    throw std::runtime_error("not a workbook that can be read");
}

// The formula results come from the workbook stream itself; reading it
// first also checks the compound document and the records that FreeXL
// would walk blindly. Older workbooks call the stream "Book".
std::vector<XlsSheetRecords> CheckedRecords(const std::string& path)
{
  const std::string file = FileBytes(path);
  std::string stream;
  try {
    stream = ReadCompoundStream(file, u"Workbook");
  } catch (const std::runtime_error&) {
    stream = ReadCompoundStream(file, u"Book");
  }
  return ReadXlsRecords(stream);
}

// The records of FreeXL's sheet index: FreeXL counts every sheet, or where
// it counts fewer, the worksheets alone.
const CellTexts* TextsOfSheet(const std::vector<XlsSheetRecords>& sheets, unsigned count, unsigned index)
{
  if (count == sheets.size())
    return &sheets[index].Texts;
  for (const XlsSheetRecords& sheet : sheets)
    if (sheet.Worksheet && index-- == 0)
      return &sheet.Texts;
  return nullptr;
}

} // namespace

std::vector<Sheet> ReadXls(const std::string& path, const ReadProgress& progress)
{
  const std::vector<XlsSheetRecords> records = CheckedRecords(path);
  FreeXlHandle xls;
  unsigned int count = 0;
  Check(freexl_open(path.c_str(), &xls.FHandle));
  Check(freexl_get_info(xls.FHandle, FREEXL_BIFF_SHEET_COUNT, &count));
  std::vector<Sheet> sheets;
  for (unsigned short index = 0; index < count; ++index) {
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    Check(freexl_get_worksheet_name(xls.FHandle, index, &name));
    Check(freexl_select_active_worksheet(xls.FHandle, index));
    Check(freexl_worksheet_dimensions(xls.FHandle, &rows, &columns));
    Sheet sheet{name ? name : "", {}};
    const CellTexts* results = TextsOfSheet(records, count, index);
    SheetBuilder cells;
    for (unsigned int r = 0; r < rows; ++r) {
      progress((index + double(r) / rows) / count);
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        std::string text;
        const auto result = results ? results->find({r, c}) : CellTexts::const_iterator();
        if (results && result != results->end())
          text = result->second;
        else if (freexl_get_cell_value(xls.FHandle, r, c, &cell) == FREEXL_OK)
          text = CellText(cell);
        if (!text.empty())
          cells.Put(r, c, text);
      }
    }
    cells.Extend(rows, columns);
    sheet.Cells = cells.Finish();
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}
