#include "spreadsheet/reader/xls/XlsRecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "spreadsheet/reader/LittleEndian.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/reader/xls/BiffRecords.h"
#include "spreadsheet/reader/xls/BiffText.h"

namespace {

using namespace BiffRecord;

// Longer records continue in CONTINUE records.
constexpr size_t LongestRecord = 8224;
// The largest sheet of the format.
constexpr uint32_t SheetRows = 65536;
constexpr uint32_t SheetColumns = 256;
// FreeXL keeps a place for every cell of a sheet's dimension: a dimension
// of more cells than this, and more than twice the cells the sheet holds,
// claims what the file does not hold.
constexpr uint64_t MostEmptyClaim = uint64_t(1) << 20;

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged workbook stream");
}

// The least length of each record's layout that FreeXL reads: in BIFF8 and
// in the older forms.
struct Layout {
  uint16_t Type;
  uint16_t Biff8;
  uint16_t Older;
};

constexpr Layout Layouts[] = {
    {Bof, 4, 4},        {CodePage, 2, 2},   {DateMode, 2, 2},  {BoundSheet, 8, 7}, {Format, 5, 3},
    {Xf, 4, 4},         {Dimension, 14, 10}, {Number, 14, 14}, {Rk, 10, 10},       {MulRk, 12, 12},
    {Blank, 6, 6},      {MulBlank, 8, 8},   {Formula, 20, 0}, {String, 3, 0},     {BoolErr, 8, 8},
    {Label, 9, 8},      {RString, 9, 8},    {SharedStrings, 8, 0}, {LabelSst, 10, 0},
};

size_t LeastLength(uint16_t type, bool biff8)
{
  for (const Layout& layout : Layouts)
    if (layout.Type == type)
      return biff8 ? layout.Biff8 : layout.Older;
  return 0;
}

void CheckText(std::string_view data, size_t at, size_t lengthBytes, bool biff8)
{
  if (BiffTextEnd(data, at, lengthBytes, biff8) > data.size())
    Damaged();
}

std::string ErrorText(uint8_t code)
{
  switch (code) {
  case 0x00:
    return "#NULL!";
  case 0x07:
    return "#DIV/0!";
  case 0x0F:
    return "#VALUE!";
  case 0x17:
    return "#REF!";
  case 0x1D:
    return "#NAME?";
  case 0x24:
    return "#NUM!";
  default:
    return "#N/A";
  }
}

// A sheet's first and last row and column, the last ones past the end,
// within the format's sheet: BIFF8 counts rows in 32 bits. Gives the cells
// that FreeXL keeps for it.
uint64_t CheckDimension(std::string_view data, bool biff8)
{
  const uint32_t firstRow = biff8 ? Get32(data, 0) : Get16(data, 0);
  const uint32_t endRow = biff8 ? Get32(data, 4) : Get16(data, 2);
  const size_t columnsAt = biff8 ? 8 : 4;
  const uint32_t firstColumn = Get16(data, columnsAt);
  const uint32_t endColumn = Get16(data, columnsAt + 2);
  if (firstRow > endRow || endRow > SheetRows || firstColumn > endColumn || endColumn > SheetColumns)
    Damaged();
  return uint64_t(endRow) * endColumn;
}

// The records of cells, each with its row and column first; a run of cells
// ends with its last column.
bool IsCell(uint16_t type)
{
  for (const uint16_t cell : {Number, Rk, Label, LabelSst, BoolErr, Formula, Blank, RString, MulRk, MulBlank})
    if (type == cell)
      return true;
  return false;
}

// A run of cells in one record (MULRK, MULBLANK): its last column closes
// it, each cell taking `each` bytes after the row and the first column.
void CheckCellRun(std::string_view data, size_t each)
{
  if ((data.size() - 6) % each != 0 ||
      Get16(data, data.size() - 2) != Get16(data, 2) + (data.size() - 6) / each - 1)
    Damaged();
}

class Walk {
public:
  explicit Walk(std::string_view stream) : FStream(stream)
  {
    if (Get16(stream, 0) != Bof)
      Damaged();
    FBiff8 = Get16(stream, 4) == 0x0600;
  }

  std::vector<XlsSheetRecords> Run()
  {
    for (size_t at = 0; at + 4 <= FStream.size();) {
      const uint16_t type = Get16(FStream, at);
      const size_t size = Get16(FStream, at + 2);
      if (size > LongestRecord || at + 4 + size > FStream.size())
        Damaged();
      Record(at, type, FStream.substr(at + 4, size));
      at += 4 + size;
    }
    if (!FSharedStrings.empty())
      CheckBiffSharedStrings(FSharedStrings);
    return std::move(FSheets);
  }

private:
  void Record(size_t at, uint16_t type, std::string_view data)
  {
    if (type == Continue && !FSharedStrings.empty()) {
      FSharedStrings.push_back(data);
      return;
    }
    if (!FSharedStrings.empty()) {
      FStrings = CheckBiffSharedStrings(FSharedStrings);
      FSharedStrings.clear();
    }
    if (data.size() < LeastLength(type, FBiff8))
      Damaged();
    if (IsCell(type)) {
      FEndRow = std::max<uint64_t>(FEndRow, Get16(data, 0) + 1);
      FEndColumn = std::max<uint64_t>(FEndColumn, Get16(data, type == MulRk || type == MulBlank ? data.size() - 2 : 2) + 1);
    }
    switch (type) {
    case Eof:
      CheckClaim();
      break;
    case Bof: {
      CheckClaim();
      const auto found = FOffsets.find(at);
      FSheet = found == FOffsets.end() ? nullptr : &FSheets[found->second].Texts;
      break;
    }
    case BoundSheet:
      CheckText(data, 6, 1, FBiff8);
      FOffsets.emplace(Get32(data, 0), FSheets.size());
      FSheets.push_back({data[5] == 0, {}});
      break;
    case Format:
      CheckText(data, 2, FBiff8 ? 2 : 1, FBiff8);
      break;
    case Label:
    case RString:
      CheckText(data, 6, 2, FBiff8);
      break;
    case SharedStrings:
      if (FBiff8)
        FSharedStrings.push_back(data);
      break;
    case LabelSst:
      if (Get32(data, 6) >= FStrings)
        Damaged();
      break;
    case Dimension:
      FClaimed = CheckDimension(data, FBiff8);
      break;
    case MulRk:
      CheckCellRun(data, 6);
      break;
    case MulBlank:
      CheckCellRun(data, 2);
      break;
    default:
      if (FBiff8 && FSheet)
        Result(type, data);
    }
  }

  // A sheet's dimension against the cells it holds, at its end.
  void CheckClaim()
  {
    if (FClaimed > MostEmptyClaim && FClaimed > 2 * FEndRow * FEndColumn)
      Damaged();
    FClaimed = FEndRow = FEndColumn = 0;
  }

  // The values of formula and BOOLERR records of the sheet being walked.
  void Result(uint16_t type, std::string_view data)
  {
    if (type == Formula) {
      const std::pair<uint32_t, uint32_t> cell{Get16(data, 0), Get16(data, 2)};
      FTextPending = false;
      if (Get16(data, 12) != 0xFFFF) {
        double value = 0;
        std::memcpy(&value, data.data() + 6, sizeof value);
        (*FSheet)[cell] = NumberText(value);
      } else if (data[6] == 0) {
        FPendingText = cell;
        FTextPending = true;
      } else if (data[6] == 1) {
        (*FSheet)[cell] = data[8] ? "TRUE" : "FALSE";
      } else if (data[6] == 2) {
        (*FSheet)[cell] = ErrorText(uint8_t(data[8]));
      }
    } else if (type == BoolErr) {
      const std::pair<uint32_t, uint32_t> cell{Get16(data, 0), Get16(data, 2)};
      (*FSheet)[cell] = data[7] ? ErrorText(uint8_t(data[6])) : data[6] ? "TRUE" : "FALSE";
    } else if (type == String && FTextPending) {
      // A long text goes on in CONTINUE records: it shows as far as this
      // record holds it.
      std::string text;
      BiffTextEnd(data, 0, 2, true, &text);
      (*FSheet)[FPendingText] = std::move(text);
      FTextPending = false;
    }
  }

  std::string_view FStream;
  bool FBiff8 = false;
  std::vector<XlsSheetRecords> FSheets;
  // Where each sheet's records begin, by its BOF record's place.
  std::unordered_map<size_t, size_t> FOffsets;
  CellTexts* FSheet = nullptr;
  // The cells the sheet being walked claims, and the end of those it holds.
  uint64_t FClaimed = 0;
  uint64_t FEndRow = 0;
  uint64_t FEndColumn = 0;
  size_t FStrings = 0;
  std::vector<std::string_view> FSharedStrings;
  // A text result arrives in the STRING record after its FORMULA record.
  std::pair<uint32_t, uint32_t> FPendingText;
  bool FTextPending = false;
};

} // namespace

std::vector<XlsSheetRecords> ReadXlsRecords(std::string_view stream)
{
  return Walk(stream).Run();
}
