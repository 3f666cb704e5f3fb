/*
 * Reads an .xlsx package part by part: the root relationships name the workbook part, whose sheet
 * list and relationships lead to the shared strings, the styles and each worksheet part. The
 * shared strings and the date styles are read once and shared by every Worksheet handler. A
 * Worksheet follows rows and cells in document order, keeping the current row and column so that a
 * cell without an address takes the next column. It turns each value into text by its type and
 * puts it into a SheetBuilder. A cell that cannot be placed, or comes out of order or twice,
 * throws the damaged-part error.
 */
#include "spreadsheet/reader/package/XlsxBook.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "spreadsheet/reader/CellAddress.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/reader/package/PackagePart.h"
#include "spreadsheet/reader/package/XlsxRelationships.h"
#include "spreadsheet/reader/package/XlsxSharedStrings.h"
#include "spreadsheet/reader/package/XlsxStyles.h"

namespace {

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged workbook part");
}

// The sheets of the workbook part, in order: names and relationship ids.
class SheetList : public XmlHandler {
public:
  std::vector<std::pair<std::string, std::string>> Sheets;

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    // Keeps each sheet's name and relationship id in document order.
    if (name == "sheet")
      Sheets.emplace_back(attributes.Get("name"), attributes.Get("id"));
  }
  void End(std::string_view) override {}
};

// One worksheet's cells, row by row as the part has them.
class Worksheet : public XmlHandler {
public:
  Worksheet(const XlsxSharedStrings& strings, const std::vector<bool>& dateStyles)
      : FStrings(strings), FDateStyles(dateStyles)
  {
  }

  SheetCells Finish() { return FCells.Finish(); }

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    if (name == "c") {
      const std::string_view place = attributes.Get("r");
      // A cell without an address takes the column after the previous one; a row starts at -1, so
      // the first such cell is column 0.
      if (place.empty()) {
        ++FColumn;
      } else {
        const auto cell = ParseCellAddress(place);
        if (!cell)
          Damaged();
        FRow = cell->Row;
        FColumn = cell->Column;
      }
      // A row below 0 means the cell came before any row or address.
      if (FRow < 0 || FColumn >= MostColumns)
        Damaged();
      FType = TypeOf(attributes.Get("t"));
      // A missing or bad style number, or one past the end of the table, counts as not a date.
      const int64_t style = AttributeNumber(attributes.Get("s"), int64_t(FDateStyles.size()));
      FDate = style >= 0 && size_t(style) < FDateStyles.size() && FDateStyles[size_t(style)];
      FValue.clear();
    } else if (name == "v") {
      FValue.clear();
      WantText = true;
    } else if (name == "t") {
      // Inline text comes from t inside is, leaving out phonetic runs inside rPh.
      WantText = FInline && !FPhonetic;
    } else if (name == "row") {
      const int64_t row = AttributeNumber(attributes.Get("r"), MostRows);
      // A missing r (-1) means the next row; 0, a bad number, one past the last row, or a row not
      // below the previous one is damaged. After r="5" (FRow 4), a second r="5" fails since 4 <=
      // 4.
      if (row == 0 || row < -1 || row > MostRows || (row > 0 && row - 1 <= FRow))
        Damaged();
      FRow = row < 0 ? FRow + 1 : row - 1;
      if (FRow >= MostRows)
        Damaged();
      FColumn = -1;
    } else if (name == "is") {
      FInline = true;
    } else if (name == "rPh") {
      FPhonetic = true;
    }
  }

  void End(std::string_view name) override
  {
    if (name == "v" || name == "t") {
      WantText = false;
    } else if (name == "c") {
      Put();
    } else if (name == "is") {
      FInline = false;
    } else if (name == "rPh") {
      FPhonetic = false;
    }
  }

  void Text(std::string_view text) override { FValue += text; }

private:
  enum class Type { Number, Shared, Text, Boolean, Date };

  static Type TypeOf(std::string_view t)
  {
    if (t == "s")
      return Type::Shared;
    if (t == "str" || t == "inlineStr" || t == "e")
      return Type::Text;
    if (t == "b")
      return Type::Boolean;
    if (t == "d")
      return Type::Date;
    // A missing type, or any other, is read as a number.
    return Type::Number;
  }

  void Put()
  {
    // A cell with no value writes nothing, whatever its type.
    if (FValue.empty())
      return;
    std::string_view text = FValue;
    switch (FType) {
    case Type::Shared:
      text = FStrings.Get(FValue);
      break;
    case Type::Text:
      break;
    case Type::Boolean:
      // Any value but "0" reads as TRUE.
      text = FValue == "0" ? "FALSE" : "TRUE";
      break;
    case Type::Date:
      // Written as 2023-03-15T10:20:30: shown with a blank between.
      if (FValue.size() > 10 && FValue[10] == 'T')
        FValue[10] = ' ';
      break;
    case Type::Number:
      // A date-styled number is shown as a date when DayNumberText accepts it, otherwise as a
      // number; a value that is not a number leaves the cell out.
      if (FDate) {
        if (const auto date = DayNumberText(std::strtod(FValue.c_str(), nullptr)))
          FNumber = *date;
        else if (!WrittenNumberText(FValue, FNumber))
          return;
      } else if (!WrittenNumberText(FValue, FNumber)) {
        return;
      }
      text = FNumber;
      break;
    }
    // The format keeps rows and cells in order: one out of order, or given
    // twice, is a damaged part.
    if (!text.empty() && !FCells.Put(size_t(FRow), size_t(FColumn), text))
      Damaged();
  }

  const XlsxSharedStrings& FStrings;
  const std::vector<bool>& FDateStyles;
  SheetBuilder FCells;
  int64_t FRow = -1;
  int64_t FColumn = -1;
  Type FType = Type::Number;
  bool FDate = false;
  bool FInline = false;
  bool FPhonetic = false;
  std::string FValue;
  std::string FNumber;
};

} // namespace

std::vector<Sheet> ReadXlsx(const ZipArchive& archive)
{
  // Falls back to the usual workbook path when the root relationships name none.
  std::string book = XlsxRelationships(archive, "").TargetOfType("/officeDocument");
  if (book.empty())
    book = "xl/workbook.xml";
  SheetList list;
  ReadXmlPart(archive, book, list);
  const XlsxRelationships parts(archive, book);
  XlsxSharedStrings strings;
  ReadXmlPartIfAny(archive, parts.TargetOfType("/sharedStrings"), strings);
  const std::vector<bool> dateStyles = XlsxDateStyles(archive, parts.TargetOfType("/styles"));
  std::vector<Sheet> sheets;
  sheets.reserve(list.Sheets.size());
  for (auto& [name, id] : list.Sheets) {
    Worksheet sheet(strings, dateStyles);
    // A sheet whose part is missing is kept with its name and no cells.
    ReadXmlPartIfAny(archive, parts.Target(id), sheet);
    sheets.push_back({std::move(name), sheet.Finish()});
  }
  return sheets;
}
