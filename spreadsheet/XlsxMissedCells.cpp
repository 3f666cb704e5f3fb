/*
 * Reads an .xlsx archive with orcus's zip and SAX parsers and gathers, per sheet name, the cells
 * Missed picks out. Sheet names come from xl/workbook.xml with their relationship ids, which
 * xl/_rels/workbook.xml.rels maps to worksheet parts. Each part is parsed by one Handler whose
 * callbacks share the current row, column and cell state.
 */
#include "spreadsheet/XlsxMissedCells.h"

#include <functional>
#include <string_view>
#include <vector>

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "spreadsheet/CellAddress.h"

namespace {

using Attributes = std::map<std::string, std::string, std::less<>>;

// Calls back for each element with its attributes and at its end; Text
// gathers the text since the last element began.
class Handler : public orcus::sax_handler {
public:
  // Both callbacks default to doing nothing, so each parse sets only the ones it uses.
  std::function<void(std::string_view, const Attributes&)> OnElement = [](std::string_view, const Attributes&) {};
  std::function<void(std::string_view)> OnEnd = [](std::string_view) {};
  std::string Text;

  // Attributes arrive before their element's start, so they are gathered here, handed to OnElement
  // in start_element and then cleared for the next element.
  void attribute(const orcus::sax::parser_attribute& attr) { FAttributes[std::string(attr.name)] = attr.value; }
  void start_element(const orcus::sax::parser_element& element)
  {
    Text.clear();
    OnElement(element.name, FAttributes);
    FAttributes.clear();
  }
  void end_element(const orcus::sax::parser_element& element) { OnEnd(element.name); }
  // Text may arrive in several pieces, hence the appending.
  void characters(std::string_view text, bool) { Text += text; }

private:
  Attributes FAttributes;
};

void Parse(const std::vector<unsigned char>& xml, Handler& handler)
{
  orcus::sax_parser<Handler> parser(reinterpret_cast<const char*>(xml.data()), xml.size(), handler);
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
  return found == attributes.end() ? std::string() : found->second;
}

// The cells of one worksheet part that the importer passes over.
std::vector<MissedCell> Missed(const std::vector<unsigned char>& xml)
{
  std::vector<MissedCell> cells;
  // Row and column are 0-based and start at -1, so a first row or cell without an r attribute
  // becomes 0.
  int32_t row = -1;
  int32_t column = -1;
  std::string type;
  bool formula = false;
  std::string text;
  std::string value;
  Handler handler;
  handler.OnElement = [&](std::string_view name, const Attributes& attributes) {
    if (name == "row") {
      const std::string r = Value(attributes, "r");
      // The r of a row is 1-based: r="5" gives row 4; without one the row follows the previous
      // row. A non-numeric r makes std::stoi throw.
      row = r.empty() ? row + 1 : std::stoi(r) - 1;
      column = -1;
    } else if (name == "c") {
      // A cell whose address parses takes its row and column from it; without one the cell takes
      // the next column of the current row.
      const auto place = ParseCellAddress(Value(attributes, "r"));
      row = place ? place->Row : row;
      column = place ? place->Column : column + 1;
      // Type, formula, text and value are reset for each cell, so nothing carries over from the
      // one before.
      type = Value(attributes, "t");
      formula = false;
      text.clear();
      value.clear();
    } else if (name == "f") {
      // Only the presence of an f element matters, not the formula's text.
      formula = true;
    }
  };
  handler.OnEnd = [&](std::string_view name) {
    // The texts of an inline string's runs make its text.
    if (name == "t") {
      text += handler.Text;
    } else if (name == "v") {
      // A cell's v keeps only its own text; in a formula cell that is the stored result.
      value = handler.Text;
    } else if (name == "c") {
      // Three kinds are kept: inline strings with their run text, errors with their code from v
      // such as #DIV/0!, and booleans only when a formula computed them, where a v of 0 gives
      // FALSE and anything else TRUE. Every other cell is dropped.
      if (type == "inlineStr")
        cells.push_back({row, column, text});
      else if (type == "e")
        cells.push_back({row, column, value});
      else if (type == "b" && formula)
        cells.push_back({row, column, value == "0" ? "FALSE" : "TRUE"});
    }
  };
  Parse(xml, handler);
  return cells;
}

} // namespace

XlsxMissedCells ReadXlsxMissedCells(const std::string& path)
{
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  // The archive's directory is read here, before any entry is fetched by name.
  archive.load();

  // Sheet names by relationship, and the relationships' parts.
  std::vector<std::pair<std::string, std::string>> sheets;
  std::map<std::string, std::string> targets;
  Handler workbook;
  workbook.OnElement = [&](std::string_view name, const Attributes& attributes) {
    // Attributes are keyed by name without prefix, so the relationship id of a sheet is found as
    // id.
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

  XlsxMissedCells missed;
  for (const auto& [name, id] : sheets) {
    // An id missing from the relationships gives an empty target, which skips that sheet.
    const std::string& target = targets[id];
    if (target.empty())
      continue;
    // A target starting with / is relative to the archive root and loses the slash; any other is
    // relative to xl/, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
    missed[name] = Missed(Part(archive, target[0] == '/' ? target.substr(1) : "xl/" + target));
  }
  return missed;
}
