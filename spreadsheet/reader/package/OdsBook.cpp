/*
 * Streams content.xml of an .ods package through Content, an XML handler that tracks whether it is
 * in a table, a cell or a paragraph, and how deep it is inside an element it ignores. A cell's
 * text comes from its typed value attribute when there is one, else from its paragraphs. The cells
 * of a row are buffered with their column repeats and written out at the row's end, once for each
 * repeat of the row. Repeats are cut at MostRows and MostColumns, and the totals of repeated
 * copies are checked against fixed caps before a row is written. Each table becomes one Sheet when
 * it ends.
 */
#include "spreadsheet/reader/package/OdsBook.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/reader/package/PackagePart.h"

namespace {

// What repeated cells may add to a workbook beyond the cells written out.
constexpr uint64_t MostRepeatedCells = uint64_t(1) << 22;
// Counted as each copy's text plus one byte.
constexpr uint64_t MostRepeatedBytes = uint64_t(1) << 26;
// A cell holds at most this many characters: longer runs of blanks are cut.
constexpr int64_t MostBlanks = 32767;

// A repeat count, 1 when there is none, cut off at `most`.
uint64_t Repeats(const XmlAttributes& attributes, std::string_view name, uint32_t most)
{
  // A missing attribute (-1) or one that is not a number (-2) clamps to 1, and a larger one (most
  // + 1) clamps to most: "3" gives 3, "x" gives 1.
  return uint64_t(std::clamp<int64_t>(AttributeNumber(attributes.Get(name), most), 1, most));
}

// A date as written, 2023-03-15 or 2023-03-15T10:20:30.5; false when it is
// not one.
bool DateValueText(std::string_view written, std::string& text)
{
  // Year, month, day, hour, minute and second; time fields not written stay 0.
  int fields[6] = {};
  const char separators[] = "--T::";
  const char* at = written.data();
  const char* end = written.data() + written.size();
  int count = 0;
  // Reads a number, then needs the separator for the next field, stopping at the end, at any other
  // character, or after the sixth field. "2023-03-15" stops with count 2; "2023-03-15T10:20:30.5"
  // stops with count 5 at the ".".
  for (; count < 6; ++count) {
    const auto [next, error] = std::from_chars(at, end, fields[count]);
    if (error != std::errc() || fields[count] < 0)
      return false;
    at = next;
    if (count == 5 || at == end || *at != separators[count])
      break;
    ++at;
  }
  // Only a whole date or a whole date-time is taken; a trailing fraction, Z or offset is allowed
  // but not used. The day is not checked against the month.
  if ((count != 2 && count != 5) || fields[0] < 1 || fields[0] > 9999 || fields[1] < 1 || fields[1] > 12 ||
      fields[2] < 1 || fields[2] > 31 || (at != end && *at != '.' && *at != 'Z' && *at != '+' && *at != '-'))
    return false;
  text = DateText(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  return true;
}

class Content : public XmlHandler {
public:
  std::vector<Sheet> Sheets;

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    // FSkip counts the elements open inside a skipped one, so the skipped element's own End brings
    // it back to zero.
    if (FSkip > 0) {
      ++FSkip;
    } else if (FInParagraph) {
      if (name == "s")
        FText.append(size_t(std::clamp<int64_t>(AttributeNumber(attributes.Get("c"), MostBlanks), 1, MostBlanks)), ' ');
      else if (name == "tab")
        FText += '\t';
      else if (name == "line-break")
        FText += '\n';
      else if (name == "note" || name == "annotation" || name == "frame")
        FSkip = 1;
    } else if (FInCell) {
      // A cell's text is its paragraphs; comments and shapes in it are not.
      if ((name == "p" || name == "h") && FFromParagraphs) {
        // A cell's paragraphs after the first are joined with a newline.
        if (FParagraphs++ > 0)
          FText += '\n';
        FInParagraph = true;
        WantText = true;
      } else {
        FSkip = 1;
      }
    } else if (!FInTable) {
      // Outside a table only a table start matters; rows count from 0 again for each sheet.
      if (name == "table") {
        FInTable = true;
        FName = attributes.Get("name");
        FRow = 0;
      }
    } else if (name == "table-row") {
      FRowRepeats = Repeats(attributes, "number-rows-repeated", MostRows);
      FColumn = 0;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      StartCell(attributes);
    } else if (name != "table-header-rows" && name != "table-rows" && name != "table-row-group") {
      // Columns, shapes, and tables inside tables hold no cells of the sheet.
      FSkip = 1;
    }
  }

  void End(std::string_view name) override
  {
    if (FSkip > 0) {
      --FSkip;
    } else if (FInParagraph) {
      if (name == "p" || name == "h") {
        FInParagraph = false;
        WantText = false;
      }
    } else if (FInCell) {
      // Any other end in a cell that is neither skipped nor in a paragraph is the cell's own end.
      EndCell();
    } else if (name == "table-row" && FInTable) {
      EndRow();
    } else if (name == "table" && FInTable) {
      FInTable = false;
      Sheets.push_back({std::move(FName), FCells.Finish()});
      // Resets the builder after its cells were moved into the sheet.
      FCells = {};
    }
  }

  void Text(std::string_view text) override
  {
    if (FSkip == 0)
      FText += text;
  }

private:
  void StartCell(const XmlAttributes& attributes)
  {
    FInCell = true;
    FCellRepeats = Repeats(attributes, "number-columns-repeated", MostColumns);
    FText.clear();
    FParagraphs = 0;
    FFromParagraphs = false;
    const std::string_view type = attributes.Get("value-type");
    // A numeric type takes only its value attribute; when that is not a readable number the cell
    // stays empty and its paragraphs are skipped.
    if (type == "float" || type == "percentage" || type == "currency") {
      if (!WrittenNumberText(attributes.Get("value"), FText))
        FText.clear();
    } else if (type == "boolean") {
      FText = attributes.Get("boolean-value") == "true" ? "TRUE" : "FALSE";
    } else if (type == "string" && attributes.Has("string-value")) {
      FText = attributes.Get("string-value");
    } else if (type != "date" || !DateValueText(attributes.Get("date-value"), FText)) {
      // Paragraphs are read only when the cell has a type whose value was not taken from
      // attributes, such as a string without string-value or a date that does not parse. A cell
      // with no type stays empty.
      FFromParagraphs = !type.empty();
    }
  }

  void EndCell()
  {
    FInCell = false;
    // Columns past the last are dropped: at MostColumns - 2, five repeats keep two.
    const uint64_t columns = std::min<uint64_t>(FCellRepeats, MostColumns - FColumn);
    // Set only when text was lost; blank repeats past the edge are not noted.
    FColumnsCut = FColumnsCut || (!FText.empty() && columns < FCellRepeats);
    if (!FText.empty() && columns > 0) {
      // An empty cell still moves the column on but stores nothing.
      FRowCells.push_back({uint32_t(FColumn), uint32_t(columns), FRowTexts.size(), FText.size()});
      FRowTexts += FText;
    }
    FColumn += columns;
  }

  // A row's cells, as many times as the row repeats, up to the last row.
  void EndRow()
  {
    // Rows past the last are dropped in the same way as columns.
    const uint64_t rows = std::min<uint64_t>(FRowRepeats, MostRows - FRow);
    for (const RowCell& cell : rows > 0 ? FRowCells : std::vector<RowCell>()) {
      // Copies beyond the one written out: a cell over 3 columns in a row repeated twice adds 5.
      // The totals run over the whole workbook and are checked before the row is written.
      const uint64_t copies = rows * cell.Columns - 1;
      FRepeatedCells += copies;
      FRepeatedBytes += copies * (cell.Size + 1);
    }
    if (FRepeatedCells > MostRepeatedCells || FRepeatedBytes > MostRepeatedBytes)
      throw std::length_error("more repeated cells than a workbook holds");
    for (uint64_t r = 0; r < rows; ++r)
      for (const RowCell& cell : FRowCells)
        for (uint32_t c = 0; c < cell.Columns; ++c)
          FCells.Put(size_t(FRow + r), cell.Column + c, std::string_view(FRowTexts).substr(cell.Offset, cell.Size));
    const bool content = !FRowCells.empty() || FColumnsCut;
    // Rows count as cut only when the row had content and lost repeats; columns count as cut only
    // when text was lost and a row was kept.
    FCells.NoteCut(content && rows < FRowRepeats, FColumnsCut && rows > 0);
    FColumnsCut = false;
    FRowCells.clear();
    FRowTexts.clear();
    FRow += rows;
  }

  // A buffered cell of the current row: its first column, how many columns it fills, and its slice
  // of FRowTexts.
  struct RowCell {
    uint32_t Column;
    uint32_t Columns;
    size_t Offset;
    size_t Size;
  };

  SheetBuilder FCells;
  std::string FName;
  bool FInTable = false;
  bool FInCell = false;
  bool FInParagraph = false;
  bool FFromParagraphs = false;
  int FSkip = 0;
  size_t FParagraphs = 0;
  uint64_t FRow = 0;
  uint64_t FRowRepeats = 1;
  uint64_t FColumn = 0;
  uint64_t FCellRepeats = 1;
  // Whether the row being read has content past the last column.
  bool FColumnsCut = false;
  std::string FText;
  std::vector<RowCell> FRowCells;
  std::string FRowTexts;
  uint64_t FRepeatedCells = 0;
  uint64_t FRepeatedBytes = 0;
};

} // namespace

std::vector<Sheet> ReadOds(const ZipArchive& archive)
{
  Content content;
  ReadXmlPart(archive, "content.xml", content);
  return std::move(content.Sheets);
}
