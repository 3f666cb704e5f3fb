#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/reader/WorkbookFile.h"
#include "spreadsheet/viewer/SheetModel.h"
#include "spreadsheet/viewer/WorkbookReader.h"
#include "spreadsheet/viewer/WorkbookWindow.h"
#include "tests/spreadsheet/PackageFixture.h"
#include "tests/spreadsheet/ViewerApp.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// The reader's own exit status for a file: a sanitizer's report, a crash or
// a limit ending it shows here, where the viewer only shows its notice.
int ReaderStatus(const fs::path& file)
{
  std::string program = SPREADSHEET_READER;
  std::string path = file.string();
  std::string memory = "4294967296";
  char* argv[] = {program.data(), path.data(), memory.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Seeded, so that every run sees the same damage: a few bytes changed, some
// of them to 0xFF pairs (the largest lengths and counts), and at times the
// file cut short.
std::string Mutated(const std::string& original, std::mt19937& random)
{
  std::string bytes = original;
  const int changes = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < changes; ++i) {
    const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 2)(random);
    if (random() % 2) {
      bytes[at] = char(0xFF);
      bytes[at + 1] = char(0xFF);
    } else {
      bytes[at] = char(random());
    }
  }
  if (random() % 5 == 0)
    bytes.resize(std::uniform_int_distribution<size_t>(1, bytes.size())(random));
  return bytes;
}

} // namespace

// Every damaged copy of a real workbook opens the window with its sheets or
// a notice; the reader ends normally for each (a sanitizer's report would
// end it with its own status).
TEST(DamagedWorkbook, GivesTheCellsOrANoticeForEveryMutatedCopy)
{
  ViewerApp();
  TempDir dir;
  const fs::path sources = dir.Path() / "sources";
  fs::create_directory(sources);
  WriteXls(sources / "fixture.xls", {{"Umsatz", {{std::string("Monat"), 12.5}}}, {"第二", {{42.0}}}});
  WriteWorkbookWithSpreadsheetProgram(sources / "book.xls");
  WriteWorkbookWithSpreadsheetProgram(sources / "book.xlsx");
  WriteWorkbookWithSpreadsheetProgram(sources / "book.ods");
  WriteFile(sources / "list.csv", "a,\"b, with comma\"\r\n1,\"say \"\"hi\"\"\nnext line\"\n");
  // Packages stored as they are, so that the damage meets the XML itself.
  WritePackage(sources / "stored.xlsx",
               XlsxParts({{"S", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&amp;b</t></is></c><c t=\"b\"><v>1</v>"
                                "</c><c><f>1+1</f><v>2</v></c></row><row><c r=\"C2\" t=\"e\"><v>#N/A</v></c></row>"}}));
  WritePackage(sources / "stored.ods",
               OdsParts("<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                        "table:number-columns-repeated=\"3\" office:value-type=\"float\" office:value=\"1.5\"/>"
                        "<table:table-cell office:value-type=\"string\"><text:p>x<text:s text:c=\"2\"/>y</text:p>"
                        "</table:table-cell></table:table-row></table:table>"));
  std::mt19937 random(15);
  for (const auto& source : fs::directory_iterator(sources)) {
    const std::string original = Bytes(source.path());
    for (int copy = 0; copy < 50; ++copy) {
      const fs::path path = dir.Path() / (std::to_string(copy) + "-" + source.path().filename().string());
      WriteFile(path, Mutated(original, random));
      SCOPED_TRACE(path.filename().string());
      const int status = ReaderStatus(path);
      EXPECT_TRUE(status == int(ReaderOutcome::Read) || status == int(ReaderOutcome::NotAWorkbook))
          << "status " << status;
      WorkbookWindow window(QString::fromStdString(path.string()));
      AwaitRead(window);
      EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - ") + QString::fromStdString(path.filename().string()));
      EXPECT_NE(window.Sheets() != nullptr, window.Notice() != nullptr);
      if (status == int(ReaderOutcome::Read)) {
        EXPECT_NE(window.Sheets(), nullptr);
      }
      fs::remove(path);
    }
  }
}

// Where a record's data begins in a workbook that WriteXls wrote: its
// stream starts in the file's third sector.
size_t RecordData(const std::string& file, uint16_t type)
{
  auto get16 = [&](size_t at) { return uint16_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8); };
  size_t at = 1024;
  while (get16(at) != type)
    at += 4 + get16(at + 2);
  return at + 4;
}

// Lengths that made FreeXL read far past its buffers: a directory entry
// claiming a name longer than the entry, a record more bytes than the
// stream holds, records shorter than their layout (a text cell turned into
// a sheet's dimension by its type alone), texts longer than their records,
// a text cell naming a shared string that is not there, a sheet larger than
// the format's or far larger than its cells (FreeXL keeps room for every
// cell of it). A sector chain that loops would make the reading go on and
// on. Such a workbook is refused before FreeXL sees it.
TEST(DamagedWorkbook, RefusesAnXlsWhoseLengthsRunPastTheirRoom)
{
  ViewerApp();
  TempDir dir;
  const std::string most = "\xFF\xFF\xFF\xFF";
  const struct {
    const char* Name;
    std::function<size_t(const std::string&)> At;
    std::string With;
  } cases[] = {
      // The directory is the last sector; its first entry's name length
      // sits at 64.
      {"long entry name.xls", [](const std::string& file) { return file.size() - 512 + 64; }, most.substr(2)},
      {"long record.xls", [](const std::string&) { return 1024 + 2; }, most.substr(2)},
      {"short number.xls", [](const std::string& file) { return RecordData(file, 0x0203) - 2; }, std::string("\x0A\0", 2)},
      {"text cell as dimension.xls", [](const std::string& file) { return RecordData(file, 0x00FD) - 4; },
       std::string("\0\x02", 2)},
      {"long sheet name.xls", [](const std::string& file) { return RecordData(file, 0x0085) + 6; }, most.substr(3)},
      {"long shared string.xls", [](const std::string& file) { return RecordData(file, 0x00FC) + 8; }, most.substr(2)},
      {"missing shared string.xls", [](const std::string& file) { return RecordData(file, 0x00FD) + 6; }, most.substr(2)},
      {"dimension past the sheet.xls", [](const std::string& file) { return RecordData(file, 0x0200) + 4; }, most},
      // 65,536 rows of 256 cells, for a sheet of two.
      {"dimension past its cells.xls", [](const std::string& file) { return RecordData(file, 0x0200) + 4; },
       std::string("\0\0\x01\0\0\0\0\x01", 8)},
      // The allocation table is the first sector: the stream's second
      // sector leads back to its first.
      {"looping sector chain.xls", [](const std::string&) { return 512 + 4 * 2; }, std::string("\x01\0\0\0", 4)},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.Path() / c.Name;
    WriteXls(path, {{"Sheet1", {{std::string("text"), 1.0}}}});
    std::string bytes = Bytes(path);
    bytes.replace(c.At(bytes), c.With.size(), c.With);
    WriteFile(path, bytes);
    EXPECT_EQ(ReaderStatus(path), int(ReaderOutcome::NotAWorkbook)) << c.Name;
    WorkbookWindow window(QString::fromStdString(path.string()));
    AwaitRead(window);
    ASSERT_NE(window.Notice(), nullptr) << c.Name;
    EXPECT_EQ(window.Notice()->text(),
              QStringLiteral("The file \"%1\" is not a workbook that can be read.").arg(c.Name));
  }
}

// Small packages that claim huge sheets: places past the sheet's limits are
// refused, repeats past them cut off at the edge (the cells say so where
// content was cut off), and repeats that would
// make millions of cells out of a few bytes refused as too large, as is a
// part that inflates to far more than any workbook of its size (a zip
// bomb); deep nesting costs nothing. Each is over in a moment, the reader
// ending normally.
TEST(DamagedWorkbook, RefusesOrCutsOffWhatASmallPackageClaims)
{
  TempDir dir;
  auto repeated = [](const std::string& row, int times) {
    std::string rows;
    for (int i = 0; i < times; ++i)
      rows += row;
    return rows;
  };
  const std::string boolean = "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"";
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Parts;
    ReaderOutcome Outcome;
    size_t Rows;
    size_t Columns;
    bool RowsCut = false;
    bool ColumnsCut = false;
    bool Deflated = false;
  } cases[] = {
      {"rows repeated past the edge.ods",
       OdsParts("<table:table>" +
                repeated("<table:table-row table:number-rows-repeated=\"1048576\">" + boolean + "/></table:table-row>",
                         2100) +
                "</table:table>"),
       ReaderOutcome::Read, 1048576, 1, true},
      {"columns repeated past the edge.ods",
       OdsParts("<table:table><table:table-row><table:table-cell table:number-columns-repeated=\"4294967296\"/>"
                "<table:table-cell table:number-columns-repeated=\"99999999999999999999\"/>" +
                boolean + "/></table:table-row><table:table-row>" + boolean + "/></table:table-row></table:table>"),
       ReaderOutcome::Read, 2, 1, false, true},
      {"repeated booleans.ods",
       OdsParts("<table:table><table:table-row table:number-rows-repeated=\"1048576\">" + boolean +
                " table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"),
       ReaderOutcome::TooLarge, 0, 0},
      {"deep nesting.ods", OdsParts("<table:table>" + repeated("<x>", 200000) + repeated("</x>", 200000) + "</table:table>"),
       ReaderOutcome::Read, 0, 0},
      {"least row number.xlsx", XlsxParts({{"S", "<row r=\"-2147483648\"><c><v>1</v></c></row>"}}),
       ReaderOutcome::NotAWorkbook, 0, 0},
      {"row number past the edge.xlsx", XlsxParts({{"S", "<row r=\"4294967297\"><c><v>1</v></c></row>"}}),
       ReaderOutcome::NotAWorkbook, 0, 0},
      {"cell past the edge.xlsx", XlsxParts({{"S", "<row><c r=\"A1048577\"><v>1</v></c></row>"}}),
       ReaderOutcome::NotAWorkbook, 0, 0},
      {"zip bomb.ods", OdsParts(std::string(size_t(64) << 20, ' ')), ReaderOutcome::TooLarge, 0, 0, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path path = dir.Path() / c.Name;
    WritePackage(path, c.Parts, c.Deflated);
    EXPECT_EQ(ReaderStatus(path), int(c.Outcome));
    if (c.Outcome != ReaderOutcome::Read)
      continue;
    const std::vector<Sheet> sheets = ReadWorkbookFile(path.string(), [](double) {});
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Cells.RowCount(), c.Rows);
    EXPECT_EQ(sheets[0].Cells.ColumnCount(), c.Columns);
    EXPECT_EQ(sheets[0].Cells.RowsCut(), c.RowsCut);
    EXPECT_EQ(sheets[0].Cells.ColumnsCut(), c.ColumnsCut);
  }
}

// Sheets past the limits of a sheet, and a cell larger than a cell shows:
// the window keeps to the limits and says what it cut off, shows the cell's
// text cut (its cells keep it whole), and paints every corner of the sheet.
TEST(DamagedWorkbook, ShowsSheetsPastTheLimitsCutOffAndSaysSo)
{
  ViewerApp();
  TempDir dir;
  const std::string pastColumns(MostColumns + 1, ',');
  const std::string pastRows(MostRows + 1, '\n');
  const struct {
    const char* Name;
    std::string Text;
    int Rows;
    int Columns;
    const char* Cut;
  } cases[] = {
      {"rows.csv", pastRows, int(MostRows), 1, "rows"},
      {"columns.csv", pastColumns + "\n", 1, int(MostColumns), "columns"},
      {"both.csv", pastColumns + pastRows, int(MostRows), int(MostColumns), "rows and 16,384 columns"},
      {"large cell.csv", std::string(2 << 20, 'x') + ",y\n", 1, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path path = dir.Path() / c.Name;
    WriteFile(path, c.Text);
    WorkbookWindow window(QString::fromStdString(path.string()));
    AwaitRead(window);
    ASSERT_NE(window.Sheets(), nullptr);
    QTableView* table = SheetTable(*window.Sheets(), 0);
    EXPECT_EQ(table->model()->rowCount(), c.Rows);
    EXPECT_EQ(table->model()->columnCount(), c.Columns);
    auto* cut = window.Sheets()->widget(0)->findChild<QLabel*>();
    if (c.Cut) {
      ASSERT_NE(cut, nullptr);
      EXPECT_TRUE(cut->text().contains(QStringLiteral("more than a sheet's 1,048,576 ") + c.Cut) ||
                  cut->text().contains(QStringLiteral("more than a sheet's 16,384 ") + c.Cut))
          << cut->text().toStdString();
    } else {
      EXPECT_EQ(cut, nullptr);
    }
    window.resize(800, 600);
    for (const QModelIndex& corner : {table->model()->index(0, 0),
                                      table->model()->index(c.Rows - 1, c.Columns - 1)}) {
      table->scrollTo(corner);
      EXPECT_FALSE(window.grab().isNull());
    }
  }
  const fs::path path = dir.Path() / "large cell.csv";
  WorkbookWindow window(QString::fromStdString(path.string()));
  AwaitRead(window);
  auto* model = static_cast<const SheetModel*>(SheetTable(*window.Sheets(), 0)->model());
  const QString shown = model->index(0, 0).data().toString();
  EXPECT_EQ(shown, QString(SheetModel::MostShown, u'x') + QChar(0x2026));
  EXPECT_EQ(model->Cells().Cell(0, 0).size(), size_t(2 << 20));
  EXPECT_EQ(model->index(0, 1).data().toString(), "y");
}
