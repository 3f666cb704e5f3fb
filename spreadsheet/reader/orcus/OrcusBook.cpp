/*
 * Reads .xlsx and .ods workbooks by handing a liborcus filter an ImportBook that collects every
 * sheet's cells as text, then adding the cells the filter passes over, as read by the MissedCells
 * readers. ImportBook owns one SharedStrings table and one ImportSheet per appended sheet. Each
 * ImportSheet records entries in arrival order and refers to shared strings by index, because the
 * strings may arrive after the sheets. Formula results come through the sheet's own import_formula
 * side: set_position, then a result, then commit. Only after both reads does Sheets() finish each
 * sheet, which sorts its entries, keeps the last one per cell and looks up shared strings.
 */
#include "spreadsheet/reader/orcus/OrcusBook.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "spreadsheet/reader/CellAddress.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/reader/orcus/MissedCells.h"

namespace {

namespace ss = orcus::spreadsheet;

class SharedStrings : public ss::iface::import_shared_strings {
public:
  // Gives null for an index the table never received, so a cell naming a missing string reads as
  // empty text.
  const std::string* Get(size_t index) const { return index < FStrings.size() ? &FStrings[index] : nullptr; }

  size_t append(std::string_view s) override
  {
    FStrings.emplace_back(s);
    return FStrings.size() - 1;
  }
  // Each call stores a new entry, even for a string already held; the returned index is its
  // position in FStrings.
  size_t add(std::string_view s) override { return append(s); }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  // Rich-text runs are joined without their formatting; commit_segments stores the joined text as
  // one string and empties the buffer for the next run.
  void append_segment(std::string_view s) override { FSegments += s; }
  size_t commit_segments() override
  {
    const size_t index = append(FSegments);
    FSegments.clear();
    return index;
  }

private:
  std::vector<std::string> FStrings;
  std::string FSegments;
};

// The cells of one sheet as the importer hands them over: in any order, a
// later value of a cell replacing an earlier one.
class ImportSheet : public ss::iface::import_sheet, private ss::iface::import_formula {
public:
  ImportSheet(std::string name, const SharedStrings& strings) : FName(std::move(name)), FStrings(strings) {}

  ss::iface::import_formula* get_formula() override { return this; }

  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { Set(row, col, s); }
  // The shared strings may come after the sheets: a cell keeps the
  // string's number until the end.
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
  {
    // Negative places are dropped, as in Set. Offset holds the string index and Size the
    // SharedString marker, so the lookup waits until Finish.
    if (row >= 0 && col >= 0)
      FCells.push_back({uint32_t(row), uint32_t(col), sindex, SharedString});
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override { Set(row, col, NumberText(value)); }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override { Set(row, col, value ? "TRUE" : "FALSE"); }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override
  {
    // The int conversion drops fractional seconds, so 30.9 becomes 30.
    Set(row, col, DateText(year, month, day, hour, minute, int(second)));
  }
  void set_format(ss::row_t, ss::col_t, size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
  // Copies the latest value given for row,col into the range_size rows below it; nothing happens
  // when that cell has no entry yet. Searching from the end finds the most recent value.
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t range_size) override
  {
    const auto source = std::find_if(FCells.rbegin(), FCells.rend(),
                                     [&](const Entry& e) { return e.Row == uint32_t(row) && e.Column == uint32_t(col); });
    if (source == FCells.rend())
      return;
    // Copied out first because each Set appends to FTexts, which the view from Text may point
    // into.
    const std::string text(Text(*source));
    // For row 4 and range_size 3, rows 5, 6 and 7 get the text.
    for (ss::row_t r = 1; r <= range_size; ++r)
      Set(row + r, col, text);
  }
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

  Sheet Finish()
  {
    // Sorting keeps cells of one place in the order they came, so the last
    // one given is the one kept.
    std::stable_sort(FCells.begin(), FCells.end(), [](const Entry& a, const Entry& b) {
      return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    SheetBuilder cells;
    for (size_t i = 0; i < FCells.size(); ++i) {
      const Entry& e = FCells[i];
      if (i + 1 < FCells.size() && FCells[i + 1].Row == e.Row && FCells[i + 1].Column == e.Column)
        continue;
      cells.Put(e.Row, e.Column, Text(e));
    }
    // Frees the buffers, so a second Finish would give an empty sheet.
    FCells = {};
    FTexts = {};
    return {FName, cells.Finish()};
  }

  const std::string& Name() const { return FName; }

  // Public so that ImportBook::Add can append missed cells after reading. Texts share one buffer,
  // and an entry keeps only its offset and size in it.
  void Set(ss::row_t row, ss::col_t col, std::string_view text)
  {
    if (row < 0 || col < 0)
      return;
    FCells.push_back({uint32_t(row), uint32_t(col), FTexts.size(), text.size()});
    FTexts += text;
  }

private:
  // A place plus either a slice of FTexts or, when Size is SharedString, a shared string index in
  // Offset.
  struct Entry {
    uint32_t Row;
    uint32_t Column;
    size_t Offset;
    size_t Size;
  };

  static constexpr size_t SharedString = size_t(-1);

  std::string_view Text(const Entry& e) const
  {
    if (e.Size != SharedString)
      return std::string_view(FTexts).substr(e.Offset, e.Size);
    const std::string* text = FStrings.Get(e.Offset);
    return text ? std::string_view(*text) : std::string_view();
  }

  // Starts a formula cell. The result is cleared, so a formula given no result commits an empty
  // text that replaces any earlier value there.
  void set_position(ss::row_t row, ss::col_t col) override
  {
    FFormulaRow = row;
    FFormulaColumn = col;
    FResult.clear();
  }
  // The formula itself is dropped; only its stored result becomes the cell's text.
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(size_t) override {}
  void set_result_string(std::string_view value) override { FResult = value; }
  void set_result_value(double value) override { FResult = NumberText(value); }
  void set_result_bool(bool value) override { FResult = value ? "TRUE" : "FALSE"; }
  void set_result_empty() override { FResult.clear(); }
  // Goes through Set, so the result replaces any value given earlier for the same cell.
  void commit() override { Set(FFormulaRow, FFormulaColumn, FResult); }

  std::string FName;
  const SharedStrings& FStrings;
  std::vector<Entry> FCells;
  std::string FTexts;
  ss::row_t FFormulaRow = -1;
  ss::col_t FFormulaColumn = -1;
  std::string FResult;
};

// The importer places cells and merged ranges by their names.
class References : public ss::iface::import_reference_resolver {
public:
  // The invalid_argument for a name that is not a cell address reaches ReadWith, which turns it
  // into its own error.
  ss::src_address_t resolve_address(std::string_view address) override
  {
    const auto cell = ParseCellAddress(address);
    if (!cell)
      throw std::invalid_argument("not a cell address");
    ss::src_address_t place{};
    place.row = cell->Row;
    place.column = cell->Column;
    return place;
  }

  // With no colon, substr(0, npos) is the whole text, so "B2" gives B2:B2 and "A1:C3" parses both
  // ends.
  ss::src_range_t resolve_range(std::string_view range) override
  {
    const size_t colon = range.find(':');
    const ss::src_address_t first = resolve_address(range.substr(0, colon));
    return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
  }
};

class ImportBook : public ss::iface::import_factory {
public:
  ss::iface::import_shared_strings* get_shared_strings() override { return &FStrings; }
  ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
  {
    return &FReferences;
  }

  // The importer's sheet index is ignored; sheets are numbered by the order they are appended, and
  // get_sheet(index) relies on that.
  ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
  {
    FSheets.push_back(std::make_unique<ImportSheet>(std::string(name), FStrings));
    return FSheets.back().get();
  }
  // With two sheets of one name, the first is found.
  ss::iface::import_sheet* get_sheet(std::string_view name) override
  {
    for (const auto& sheet : FSheets)
      if (sheet->Name() == name)
        return sheet.get();
    return nullptr;
  }
  ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
  {
    return index >= 0 && size_t(index) < FSheets.size() ? FSheets[size_t(index)].get() : nullptr;
  }
  void finalize() override {}

  // Adds cells that the importer passed over; they come last, so they win.
  void Add(const MissedCells& missed)
  {
    // Names with no matching sheet are skipped. The cast holds because FSheets holds only
    // ImportSheets.
    for (const auto& [name, cells] : missed)
      if (auto* sheet = static_cast<ImportSheet*>(get_sheet(name)))
        for (const MissedCell& cell : cells)
          sheet->Set(cell.Row, cell.Column, cell.Text);
  }

  // Call once, after reading, since Finish empties each sheet.
  std::vector<Sheet> Sheets()
  {
    std::vector<Sheet> sheets;
    for (const auto& sheet : FSheets)
      sheets.push_back(sheet->Finish());
    return sheets;
  }

private:
  SharedStrings FStrings;
  References FReferences;
  std::vector<std::unique_ptr<ImportSheet>> FSheets;
};

// The filter fills the book from the file, then the missed cells for the same path are added. An
// exception from either step, the MissedCells parsers included, ends the read.
template <class Filter>
std::vector<Sheet> ReadWith(const std::string& path, MissedCells (*missed)(const std::string&))
{
  ImportBook book;
  try {
    Filter filter(&book);
    filter.read_file(path);
    book.Add(missed(path));
  } catch (const std::exception&) {
    // Whatever the importer's complaint, the user learns that the file
    // cannot be read.
    throw std::runtime_error("not a workbook that can be read");
  }
  // Sheets are built only after both reads have succeeded.
  return book.Sheets();
}

} // namespace

std::vector<Sheet> ReadXlsx(const std::string& path)
{
  return ReadWith<orcus::orcus_xlsx>(path, ReadXlsxMissedCells);
}

std::vector<Sheet> ReadOds(const std::string& path)
{
  return ReadWith<orcus::orcus_ods>(path, ReadOdsMissedCells);
}
