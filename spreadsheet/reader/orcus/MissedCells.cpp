/*
 * Reads certain cells straight from an .xlsx or .ods package: it opens the zip with orcus's
 * archive reader and walks its XML parts with orcus's SAX parser through Handler, whose OnElement
 * and OnEnd lambdas keep the state of what is being read. For .xlsx, workbook.xml gives sheet
 * names and relationship ids, the workbook's relationships give each sheet's part, styles.xml
 * tells which cell formats show dates, and each sheet part yields its inline strings, error
 * values, formula booleans and date-formatted numbers. For .ods, content.xml yields boolean cells
 * and string formula results, copied over repeated rows and cells. The results are keyed by sheet
 * name.
 */
#include "spreadsheet/reader/orcus/MissedCells.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "spreadsheet/reader/CellAddress.h"
#include "spreadsheet/reader/NumberText.h"

namespace {

using Attributes = std::map<std::string, std::string, std::less<>>;

// Calls back for each element with its attributes and at its end; Text
// gathers the text since the last element began.
class Handler : public orcus::sax_handler {
public:
  std::function<void(std::string_view, const Attributes&)> OnElement = [](std::string_view, const Attributes&) {};
  std::function<void(std::string_view)> OnEnd = [](std::string_view) {};
  std::string Text;

  // Attributes gather until their element starts, are handed to OnElement, and are then cleared.
  // They are keyed by name without the namespace prefix, so "r:id" is found as "id".
  void attribute(const orcus::sax::parser_attribute& attr) { FAttributes[std::string(attr.name)] = attr.value; }
  void start_element(const orcus::sax::parser_element& element)
  {
    // Text restarts at each element, so at the end of a <v> or <t> it holds only that element's
    // text.
    Text.clear();
    OnElement(element.name, FAttributes);
    FAttributes.clear();
  }
  void end_element(const orcus::sax::parser_element& element) { OnEnd(element.name); }
  void characters(std::string_view text, bool) { Text += text; }

private:
  Attributes FAttributes;
};

// The parser looks at the character after the end of a text that breaks
// off inside a tag before it throws: zeros after the text keep that look
// inside the buffer.
void Parse(std::vector<unsigned char> xml, Handler& handler)
{
  const size_t size = xml.size();
  // Eight zero bytes follow the text, but the parser is told only its real size.
  xml.resize(size + 8, 0);
  orcus::sax_parser<Handler> parser(reinterpret_cast<const char*>(xml.data()), size, handler);
  parser.parse();
}

std::vector<unsigned char> Part(const orcus::zip_archive& archive, std::string_view name)
{
  std::vector<unsigned char> bytes;
  archive.read_file_entry(name, bytes);
  return bytes;
}

std::string Value(const Attributes& attributes, std::string_view name)
{
  const auto found = attributes.find(name);
  // A missing attribute gives an empty string, which strtoul reads as 0.
  return found == attributes.end() ? std::string() : found->second;
}

// Whether a number format shows dates or times: the built-in ones that do,
// and codes with day, year, hour or second fields outside quoted texts,
// escapes and [...] sections.
bool IsDateFormat(size_t id, std::string_view code)
{
  // Built-in formats 14 to 22 and 45 to 47 show dates or times, whatever their code says.
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
    return true;
  char skipUntil = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
    if (skipUntil) {
      // Example: in `0.00 "days"`, the d inside the quotes is skipped, so the format is not a
      // date; `dd/mm/yyyy` is a date at its first d.
      skipUntil = c == skipUntil ? 0 : skipUntil;
    } else if (c == '"' || c == '[') {
      skipUntil = c == '"' ? '"' : ']';
    } else if (c == '\\' || c == '_' || c == '*') {
      // An escape, padding or repeat marker takes the next character with it, so `\d` does not
      // count as a day.
      ++i;
    } else if (c == 'y' || c == 'd' || c == 'h' || c == 's') {
      return true;
    }
  }
  return false;
}

// For each cell format (the cells' "s"), whether it shows dates.
std::vector<bool> DateStyles(const orcus::zip_archive& archive)
{
  std::vector<unsigned char> xml = Part(archive, "xl/styles.xml");
  std::map<size_t, std::string> codes;
  std::vector<bool> dates;
  bool inCellFormats = false;
  Handler styles;
  styles.OnElement = [&](std::string_view name, const Attributes& attributes) {
    if (name == "numFmt")
      codes[std::strtoul(Value(attributes, "numFmtId").c_str(), nullptr, 10)] = Value(attributes, "formatCode");
    else if (name == "cellXfs")
      inCellFormats = true;
    else if (name == "xf" && inCellFormats) {
      const size_t id = std::strtoul(Value(attributes, "numFmtId").c_str(), nullptr, 10);
      // The position of an xf within cellXfs is the number that cells give in "s", so dates is
      // indexed by it.
      dates.push_back(IsDateFormat(id, codes[id]));
    }
  };
  styles.OnEnd = [&](std::string_view name) {
    if (name == "cellXfs")
      inCellFormats = false;
  };
  // An empty styles part leaves no style marked as a date.
  if (!xml.empty())
    Parse(std::move(xml), styles);
  return dates;
}

// The cells of one worksheet part that the importer passes over; numbers
// in a date format become dates.
std::vector<MissedCell> XlsxMissed(std::vector<unsigned char> xml, const std::vector<bool>& dateStyles)
{
  std::vector<MissedCell> cells;
  int32_t row = -1;
  int32_t column = -1;
  std::string type;
  bool date = false;
  bool formula = false;
  std::string text;
  std::string value;
  Handler handler;
  handler.OnElement = [&](std::string_view name, const Attributes& attributes) {
    if (name == "row") {
      const std::string r = Value(attributes, "r");
      // A row without "r" follows the one before it; "r" counts from 1, and std::stoi throws when
      // it is not a number.
      row = r.empty() ? row + 1 : std::stoi(r) - 1;
      column = -1;
    } else if (name == "c") {
      const auto place = ParseCellAddress(Value(attributes, "r"));
      // A cell without a readable "r" takes the next column in the current row.
      row = place ? place->Row : row;
      column = place ? place->Column : column + 1;
      type = Value(attributes, "t");
      const size_t style = std::strtoul(Value(attributes, "s").c_str(), nullptr, 10);
      // A style number past the list is not a date.
      date = style < dateStyles.size() && dateStyles[style];
      formula = false;
      text.clear();
      value.clear();
    } else if (name == "f") {
      formula = true;
    }
  };
  handler.OnEnd = [&](std::string_view name) {
    // The texts of an inline string's runs make its text.
    if (name == "t") {
      // An inline string's runs each end in their own <t>, so their texts are appended in order.
      text += handler.Text;
    } else if (name == "v") {
      value = handler.Text;
    } else if (name == "c") {
      // Only these four kinds are recorded. Example: t="b" with a formula and value "1" gives
      // TRUE; a date-styled number 45000 gives "2023-03-15".
      if (type == "inlineStr")
        cells.push_back({row, column, text});
      else if (type == "e")
        cells.push_back({row, column, value});
      else if (type == "b" && formula)
        cells.push_back({row, column, value == "0" ? "FALSE" : "TRUE"});
      else if ((type.empty() || type == "n") && date && !value.empty())
        if (const auto text = DayNumberText(std::strtod(value.c_str(), nullptr)))
          cells.push_back({row, column, *text});
    }
  };
  Parse(std::move(xml), handler);
  return cells;
}

// Reads a package and hands it over.
template <class Read>
MissedCells FromPackage(const std::string& path, Read read)
{
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  // load reads the archive's directory, which every later Part call needs.
  archive.load();
  return read(archive);
}

// Repeated rows and cells count for as many, up to the sheet's edge.
int32_t Repeats(const Attributes& attributes, std::string_view name)
{
  const std::string count = Value(attributes, name);
  // Example: "3" gives 3; an absent count, "0" or a negative count gives 1; a huge count is held
  // at 1 << 20, which is 1048576.
  return count.empty() ? 1 : int32_t(std::clamp(std::strtol(count.c_str(), nullptr, 10), 1L, 1L << 20));
}

} // namespace

MissedCells ReadOdsMissedCells(const std::string& path)
{
  return FromPackage(path, [](const orcus::zip_archive& archive) {
    MissedCells missed;
    std::vector<MissedCell>* sheet = nullptr;
    int32_t row = -1;
    int32_t rows = 1;
    int32_t column = 0;
    Handler content;
    content.OnElement = [&](std::string_view name, const Attributes& attributes) {
      if (name == "table") {
        // Each table gives a list by its name; a second table with the same name adds to the same
        // list.
        sheet = &missed[Value(attributes, "name")];
        row = -1;
        rows = 1;
      } else if (name == "table-row") {
        // The row advances by the previous row's repeat count, so the first row of a table is -1 +
        // 1 = 0.
        row += rows;
        rows = Repeats(attributes, "number-rows-repeated");
        column = 0;
      } else if (name == "table-cell" || name == "covered-table-cell") {
        const int32_t columns = Repeats(attributes, "number-columns-repeated");
        const std::string type = Value(attributes, "value-type");
        std::string text;
        // Only boolean cells and string-typed formula cells, whose result is in "string-value",
        // are recorded.
        if (type == "boolean")
          text = Value(attributes, "boolean-value") == "true" ? "TRUE" : "FALSE";
        else if (type == "string" && !Value(attributes, "formula").empty())
          text = Value(attributes, "string-value");
        // Each repeated copy is recorded, stopping at 1048576 rows and 16384 columns; cells met
        // before any table are dropped.
        for (int32_t r = 0; sheet && !text.empty() && r < rows && row + r < 1048576; ++r)
          for (int32_t c = 0; c < columns && column + c < 16384; ++c)
            sheet->push_back({row + r, column + c, text});
        // The column advances even past cells that are not recorded, so later cells keep their
        // places.
        column += columns;
      }
    };
    Parse(Part(archive, "content.xml"), content);
    return missed;
  });
}

MissedCells ReadXlsxMissedCells(const std::string& path)
{
  return FromPackage(path, [](const orcus::zip_archive& archive) {
    // Sheet names by relationship, and the relationships' parts.
    std::vector<std::pair<std::string, std::string>> sheets;
    std::map<std::string, std::string> targets;
    Handler workbook;
    workbook.OnElement = [&](std::string_view name, const Attributes& attributes) {
      // "id" is the sheet's relationship id, which is looked up in targets.
      if (name == "sheet")
        sheets.emplace_back(Value(attributes, "name"), Value(attributes, "id"));
    };
    Parse(Part(archive, "xl/workbook.xml"), workbook);
    Handler relationships;
    relationships.OnElement = [&](std::string_view name, const Attributes& attributes) {
      if (name == "Relationship")
        targets[Value(attributes, "Id")] = Value(attributes, "Target");
    };
    Parse(Part(archive, "xl/_rels/workbook.xml.rels"), relationships);

    const std::vector<bool> dateStyles = DateStyles(archive);
    MissedCells missed;
    for (const auto& [name, id] : sheets) {
      // A sheet whose id has no relationship gets an empty target from operator[] and is skipped.
      const std::string& target = targets[id];
      if (target.empty())
        continue;
      // Targets are relative to "xl/" unless they start with "/", which means the package root;
      // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
      missed[name] = XlsxMissed(Part(archive, target[0] == '/' ? target.substr(1) : "xl/" + target), dateStyles);
    }
    return missed;
  });
}
