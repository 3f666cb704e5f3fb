/*
 * Tests ReadWorkbookFile on workbooks made on the spot, written by a spreadsheet program, by the
 * package and .xls fixtures, or as plain text. Each test writes files into a temporary directory,
 * reads them back into sheets and compares the cells as texts through CellsOf, so the checks cover
 * what the reader shows rather than how it stores it. Damaged or foreign input must end in
 * std::runtime_error.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spreadsheet/reader/WorkbookFile.h"
#include "tests/spreadsheet/PackageFixture.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Lays a sheet out as rows of cell texts, every row as wide as the sheet's column count, so blank
// cells come out as empty strings.
Rows CellsOf(const Sheet& sheet)
{
  Rows rows(sheet.Cells.RowCount());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < sheet.Cells.ColumnCount(); ++c)
      rows[r].emplace_back(sheet.Cells.Cell(r, c));
  return rows;
}

std::vector<Sheet> Read(const fs::path& path)
{
  return ReadWorkbookFile(path.string(), [](double) {});
}

const std::string Xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

// The format is the file's content, whatever its name says: workbooks that
// a spreadsheet program wrote under other names, and text under any name.
TEST(WorkbookFile, TellsTheFormatByItsContentWhateverItsName)
{
  TempDir dir;
  // All three formats come from one source workbook, so each copy below should open with the same
  // first row.
  for (const char* name : {"book.xls", "book.xlsx", "book.ods"})
    WriteWorkbookWithSpreadsheetProgram(dir.Path() / name);
  std::ofstream(dir.Path() / "list.csv") << "Monat,Betrag\n";
  const struct {
    const char* Source;
    const char* Name;
    size_t Sheets;
  } cases[] = {
      {"book.ods", "ods named.xlsx", 3}, {"book.xlsx", "xlsx named.ods", 3}, {"book.xls", "xls named.csv", 3},
      {"book.xlsx", "xlsx without suffix", 3}, {"list.csv", "text named.xls", 1}, {"list.csv", "text.txt", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The copy's name has a wrong suffix or none at all; the expected sheet count shows which kind
    // was found, 3 for a workbook and 1 for text.
    fs::copy_file(dir.Path() / c.Source, dir.Path() / c.Name);
    const std::vector<Sheet> sheets = Read(dir.Path() / c.Name);
    ASSERT_EQ(sheets.size(), c.Sheets);
    EXPECT_EQ(CellsOf(sheets[0])[0], (std::vector<std::string>{"Monat", "Betrag"}));
  }
  // Bytes that are no text, and a package that holds no workbook, are none.
  std::ofstream(dir.Path() / "binary.csv", std::ios::binary) << std::string("a,b\0c", 5);
  // A package with a single text part and none of the workbook parts; it must throw, like the text
  // with a NUL byte above.
  WritePackage(dir.Path() / "other.xlsx", {{"readme.txt", "hello"}});
  for (const char* name : {"binary.csv", "other.xlsx"})
    EXPECT_THROW(Read(dir.Path() / name), std::runtime_error) << name;
}

// Sheets are read in order, each from its own part: two of one name keep
// their own cells and formula results, and many sheets take no longer
// each than one.
TEST(WorkbookFile, KeepsEverySheetsOwnCellsBySheetOrder)
{
  TempDir dir;
  // Two sheets share one name, each with a formula and its stored value, so cells looked up by
  // name rather than by position would show the same result twice.
  WritePackage(dir.Path() / "same.xlsx",
               XlsxParts({{"Same", "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>"},
                          {"Same", "<row r=\"1\"><c r=\"A1\"><f>1+2</f><v>3</v></c></row>"}}));
  WritePackage(dir.Path() / "same.ods",
               OdsParts("<table:table table:name=\"Same\"><table:table-row><table:table-cell table:formula=\"of:=1+1\" "
                        "office:value-type=\"float\" office:value=\"2\"/></table:table-row></table:table>"
                        "<table:table table:name=\"Same\"><table:table-row><table:table-cell table:formula=\"of:=1+2\" "
                        "office:value-type=\"float\" office:value=\"3\"/></table:table-row></table:table>"));
  // The .xls fixture takes rows of values; here each sheet holds one boolean, which the reader
  // shows as TRUE or FALSE.
  WriteXls(dir.Path() / "same.xls", {{"Same", {{true}}}, {"Same", {{false}}}});
  for (const char* name : {"same.xlsx", "same.ods", "same.xls"}) {
    SCOPED_TRACE(name);
    const std::vector<Sheet> sheets = Read(dir.Path() / name);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].Name, "Same");
    const bool xls = fs::path(name).extension() == ".xls";
    EXPECT_EQ(CellsOf(sheets[0]), (Rows{{xls ? "TRUE" : "2"}}));
    EXPECT_EQ(CellsOf(sheets[1]), (Rows{{xls ? "FALSE" : "3"}}));
  }
  std::vector<std::pair<std::string, std::string>> many;
  // Sheet i holds the number i, so a sheet read from the wrong part shows the wrong number at the
  // first, middle and last probes below.
  for (int i = 0; i < 20000; ++i)
    many.emplace_back("S" + std::to_string(i), "<row><c><v>" + std::to_string(i) + "</v></c></row>");
  WritePackage(dir.Path() / "many.xlsx", XlsxParts(many));
  const std::vector<Sheet> sheets = Read(dir.Path() / "many.xlsx");
  ASSERT_EQ(sheets.size(), many.size());
  for (size_t i : {size_t(0), size_t(12345), many.size() - 1}) {
    EXPECT_EQ(sheets[i].Name, many[i].first);
    EXPECT_EQ(CellsOf(sheets[i]), (Rows{{std::to_string(i)}}));
  }
}

// The share read rises from 0 to 1 as the parts are read, a block at a
// time, in every format read by the reader's own code.
TEST(WorkbookFile, ReportsTheShareReadAsItGoes)
{
  TempDir dir;
  // Numbers that do not repeat, so that the deflated part takes several
  // blocks.
  std::string rows;
  // A linear congruential step; its high bits, shifted down by 20, give numbers without the
  // repeats that deflate would shrink away.
  uint64_t number = 1;
  for (int r = 1; r <= 20000; ++r) {
    number = number * 6364136223846793005u + 1442695040888963407u;
    rows += "<row><c><v>" + std::to_string(number >> 20) + "</v></c><c t=\"inlineStr\"><is><t>text</t></is></c></row>";
  }
  // The .xlsx is deflated and the .ods is stored, so progress is checked for both ways a part can
  // be held.
  WritePackage(dir.Path() / "large.xlsx", XlsxParts({{"S", rows}}), true);
  std::string table;
  for (int r = 1; r <= 20000; ++r)
    table += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(r) +
             "\"/></table:table-row>";
  WritePackage(dir.Path() / "large.ods", OdsParts("<table:table>" + table + "</table:table>"));
  for (const char* name : {"large.xlsx", "large.ods"}) {
    SCOPED_TRACE(name);
    std::vector<double> shares;
    const std::vector<Sheet> sheets =
        ReadWorkbookFile((dir.Path() / name).string(), [&](double share) { shares.push_back(share); });
    EXPECT_EQ(sheets.at(0).Cells.RowCount(), 20000u);
    // More than three reports, at least one of them between 0.2 and 0.8, rule out a reader that
    // reports only the start and the end.
    ASSERT_GT(shares.size(), 3u);
    EXPECT_EQ(shares.front(), 0);
    EXPECT_EQ(shares.back(), 1);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_TRUE(std::any_of(shares.begin(), shares.end(), [](double share) { return share > 0.2 && share < 0.8; }));
  }
}

// What .xlsx cells hold, as the viewer shows it.
TEST(WorkbookFile, ShowsEveryKindOfXlsxCell)
{
  TempDir dir;
  // Styles by index: 1 is a date format with quoted text, 2 is a number format with a quoted
  // letter and 3 is the built-in format 14; there is no style 9. So 45000 shows as 2023-03-15
  // under style 1 and stays 45000 under style 2.
  const std::string styles = Xml +
                             "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;on &quot;dd.mm.yyyy\"/>"
                             "<numFmt numFmtId=\"165\" formatCode=\"0.0&quot;d&quot;\"/></numFmts>"
                             "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"14\"/>"
                             "</cellXfs></styleSheet>";
  // Shared string 1 joins its runs and drops the phonetic text; string 2 keeps its outer spaces
  // and resolves both references; index 9 does not exist and must show as a blank.
  const std::string strings = Xml + "<sst><si><t>plain</t></si><si><r><t>rich </t></r><r><rPr/><t>text</t></r>"
                                    "<rPh><t>phonetic</t></rPh></si><si><t xml:space=\"preserve\"> a&amp;b&#x4E2D; </t></si></sst>";
  const struct {
    const char* Row;
    std::vector<std::string> Cells;
  } cases[] = {
      {"<c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c><c t=\"s\"><v>9</v></c>",
       {"plain", "rich text", " a&b中 ", ""}},
      {"<c t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c><c t=\"str\"><f>\"x\"</f><v>x</v></c>"
       "<c t=\"e\"><v>#N/A</v></c>",
       {"inline", "x", "#N/A"}},
      {"<c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c><c><v>1.50</v></c><c><v>-1E3</v></c><c><v>0.1</v></c>",
       {"TRUE", "FALSE", "1.5", "-1000", "0.1"}},
      {"<c s=\"1\"><v>45000</v></c><c s=\"2\"><v>45000</v></c><c s=\"3\"><v>45000.5</v></c><c s=\"9\"><v>7</v></c>",
       {"2023-03-15", "45000", "2023-03-15 12:00:00", "7"}},
      {"<c r=\"C1\"><v>3</v></c><c><v>4</v></c>", {"", "", "3", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    // Each case is one row in one sheet. In the last case the C1 reference leaves A1 and B1 blank,
    // so the row starts with two empty cells.
    auto parts = XlsxParts({{"S", "<row>" + std::string(c.Row) + "</row>"}});
    parts.emplace_back("xl/styles.xml", styles);
    parts.emplace_back("xl/sharedStrings.xml", strings);
    // A comment ahead of the root element must not stop the shared strings from being read.
    parts.back().second.insert(0, "<!-- shared strings -->");
    // Styles are linked by a target relative to xl/ and shared strings by one from the package
    // root; both must be found.
    for (auto& [name, bytes] : parts)
      if (name == "xl/_rels/workbook.xml.rels")
        bytes.insert(bytes.find("</Relationships>"),
                     "<Relationship Id=\"s1\" Type=\"x/styles\" Target=\"styles.xml\"/>"
                     "<Relationship Id=\"s2\" Type=\"x/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>");
    WritePackage(dir.Path() / "cells.xlsx", parts);
    const std::vector<Sheet> sheets = Read(dir.Path() / "cells.xlsx");
    ASSERT_EQ(sheets.size(), 1u);
    std::vector<std::string> cells = CellsOf(sheets[0]).at(0);
    // The row is padded with blanks to the expected width, so a reader that ends a row at its last
    // cell still matches.
    while (cells.size() < c.Cells.size())
      cells.emplace_back();
    EXPECT_EQ(cells, c.Cells);
  }
}

// What .ods cells hold: paragraphs, blanks, repeats, and neither comments
// nor shapes in a cell.
TEST(WorkbookFile, ShowsEveryKindOfOdsCell)
{
  TempDir dir;
  const struct {
    const char* Table;
    Rows Cells;
  } cases[] = {
      {"<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b"
       "<text:span>c</text:span><text:tab/></text:p><text:p>d<text:note><text:note-body><text:p>foot</text:p></text:note-body></text:note></text:p><office:annotation><text:p>note</text:p>"
       "</office:annotation></table:table-cell><table:table-cell office:value-type=\"boolean\" "
       "office:boolean-value=\"false\"/><table:table-cell office:value-type=\"date\" "
       "office:date-value=\"2023-03-15T10:20:30\"/><table:table-cell office:value-type=\"percentage\" "
       "office:value=\"0.25\"><text:p>25 %</text:p></table:table-cell></table:table-row>",
       {{"a  bc\t\nd", "FALSE", "2023-03-15 10:20:30", "0.25"}}},
      {"<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"2\" "
       "office:value-type=\"float\" office:value=\"7\"/><table:covered-table-cell/><table:table-cell "
       "office:value-type=\"string\" office:string-value=\"s\"/></table:table-row><table:table-row "
       "table:number-rows-repeated=\"1048576\"><table:table-cell table:number-columns-repeated=\"16384\"/>"
       "</table:table-row>",
       {{"7", "7", "", "s"}, {"7", "7", "", "s"}}},
  };
  // In the first case, text:s with c=2 gives two spaces, text:tab gives a tab and a second
  // paragraph gives a newline, while the note and the annotation add nothing; the percentage shows
  // its value 0.25, not its text. In the second case the repeated rows and columns are spread out,
  // the covered cell is blank, and the huge blank repeat at the end adds no rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    // A column declaration comes before the rows and holds no cells.
    WritePackage(dir.Path() / "cells.ods",
                 OdsParts("<table:table table:name=\"T\"><table:table-column/>" + std::string(c.Table) + "</table:table>"));
    const std::vector<Sheet> sheets = Read(dir.Path() / "cells.ods");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(CellsOf(sheets[0]), c.Cells);
  }
}

// XML that breaks off or is not well formed, and cells out of the order the
// format keeps, make a part that cannot be read.
TEST(WorkbookFile, RefusesDamagedXml)
{
  TempDir dir;
  // Each row breaks one rule: an unknown entity, a cell naming the same column as the one before
  // it, rows out of order, a row and a column beyond those the reader takes, an unquoted
  // attribute, and XML that is cut off.
  const char* rows[] = {
      "<row><c><v>&unknown;</v></c></row>",
      "<row><c><v>1</v></c><c r=\"A1\"><v>2</v></c></row>",
      "<row r=\"2\"/><row r=\"1\"/>",
      "<row r=\"1048577\"/>",
      "<row><c r=\"XFE1\"/></row>",
      "<row><c attribute=unquoted/></row>",
      "<row><c",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    WritePackage(dir.Path() / "damaged.xlsx", XlsxParts({{"S", row}}));
    EXPECT_THROW(Read(dir.Path() / "damaged.xlsx"), std::runtime_error);
  }
  // A document type that declares an entity is placed in the workbook part right after the XML
  // declaration; it must be refused even though nothing uses the entity.
  auto parts = XlsxParts({{"S", ""}});
  for (auto& [name, bytes] : parts)
    if (name == "xl/workbook.xml")
      bytes.insert(Xml.size(), "<!DOCTYPE w [<!ENTITY a \"aaaa\">]>");
  WritePackage(dir.Path() / "entities.xlsx", parts);
  EXPECT_THROW(Read(dir.Path() / "entities.xlsx"), std::runtime_error);
}
