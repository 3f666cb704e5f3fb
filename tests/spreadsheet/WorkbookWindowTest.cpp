/*
 * Tests WorkbookWindow, which reads its file in a child reader process and shows progress, sheets
 * or a notice, together with the reader's CSV, column name and day number helpers. Window tests
 * first make the application object, write a file into a temporary directory, open a window on it
 * and handle events through AwaitRead until reading ends. HeldReader stops the reader so a test
 * can look at the window in the middle of a read. Cells are compared as the table model's display
 * texts.
 */
#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

#include "spreadsheet/reader/CsvSheet.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/viewer/SheetModel.h"
#include "spreadsheet/viewer/WorkbookWindow.h"
#include "tests/spreadsheet/ChildProcesses.h"
#include "tests/spreadsheet/PackageFixture.h"
#include "tests/spreadsheet/ViewerApp.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Display texts of one row in a tab's table, across every column of its model.
QStringList Row(const QTabWidget& sheets, int tab, int row)
{
  const QAbstractItemModel* model = SheetTable(sheets, tab)->model();
  QStringList cells;
  for (int c = 0; c < model->columnCount(); ++c)
    cells << model->index(row, c).data().toString();
  return cells;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// Rows of ten numbers, about a hundred bytes each.
std::string NumberRows(size_t rows)
{
  std::string text;
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < 10; ++c)
      text += std::to_string(1000000 + r * 10 + c) + (c < 9 ? "," : "\n");
  return text;
}

// The reader process that a window starts from the event loop, held where
// it is.
pid_t HeldReader()
{
  std::vector<pid_t> readers;
  // ChildrenOf is polled after each batch of events, because the child appears only once the event
  // loop runs.
  while ((readers = ChildrenOf(getpid())).empty())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(readers.size(), 1u);
  // With no child or several children there is no single reader to hold, and -1 makes the caller's
  // ASSERT_GT fail.
  if (readers.size() != 1)
    return -1;
  // SIGSTOP keeps the window in its reading state until the test sends SIGCONT.
  kill(readers[0], SIGSTOP);
  return readers[0];
}

} // namespace

// The window is there before the workbook is read: with its reader held, it
// shows the progress and nothing else; the shares come as the reader goes on,
// then the sheets take their place. Closed while it reads, the window ends
// its reader at once, and reaps it.
TEST(WorkbookWindow, ShowsTheShareReadUntilTheSheetsComeAndEndsItsReaderWithIt)
{
  ViewerApp();
  TempDir dir;
  const auto path = dir.Path() / "large.csv";
  WriteFile(path, NumberRows(50000));
  {
    WorkbookWindow window(QString::fromStdString(path.string()));
    const pid_t reader = HeldReader();
    ASSERT_GT(reader, 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - large.csv"));
    EXPECT_TRUE(window.Reading());
    ASSERT_NE(window.Progress(), nullptr);
    EXPECT_EQ(window.Sheets(), nullptr);
    EXPECT_EQ(window.Notice(), nullptr);
    std::vector<int> shares;
    // Progress values are in thousandths, so a finished read ends at 1000.
    QObject::connect(window.Progress(), &QProgressBar::valueChanged, [&](int value) { shares.push_back(value); });
    kill(reader, SIGCONT);
    AwaitRead(window);
    EXPECT_EQ(window.Progress(), nullptr);
    ASSERT_NE(window.Sheets(), nullptr);
    EXPECT_EQ(SheetTable(*window.Sheets(), 0)->model()->rowCount(), 50000);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    // At least three values strictly between 0 and 1000 show that progress is reported during the
    // read, not only at its ends.
    EXPECT_GE(std::count_if(shares.begin(), shares.end(), [](int share) { return share > 0 && share < 1000; }), 3);
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back(), 1000);
  }
  auto window = std::make_unique<WorkbookWindow>(QString::fromStdString(path.string()));
  const pid_t reader = HeldReader();
  ASSERT_GT(reader, 0);
  // The window is destroyed while its reader is still stopped; the reader must be ended and reaped
  // before the destructor returns.
  window.reset();
  // kill with signal 0 only tests whether the process exists, and a zombie still counts, so -1
  // means the reader was also reaped.
  EXPECT_EQ(kill(reader, 0), -1) << "neither running nor left a zombie";
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

TEST(WorkbookWindow, ShowsEverySheetOfAnXlsReadOnly)
{
  ViewerApp();
  TempDir dir;
  const auto path = dir.Path() / "Zwei Blätter.xls";
  // Rows mix strings and numbers, and the file name and a sheet name are not ASCII, so text has to
  // survive both the reader and the window.
  WriteXls(path, {{"Umsatz", {{std::string("Monat"), std::string("Betrag")}, {std::string("Jänner"), 12.5}}},
                  {"第二", {{42.0}}}});
  WorkbookWindow window(QString::fromStdString(path.string()));
  AwaitRead(window);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - Zwei Blätter.xls"));
  ASSERT_NE(window.Sheets(), nullptr) << (window.Notice() ? window.Notice()->text().toStdString() : "");
  ASSERT_EQ(window.Sheets()->count(), 2);
  EXPECT_EQ(window.Sheets()->tabText(0), QStringLiteral("Umsatz"));
  EXPECT_EQ(window.Sheets()->tabText(1), QStringLiteral("第二"));
  EXPECT_EQ(Row(*window.Sheets(), 0, 0), (QStringList{"Monat", "Betrag"}));
  EXPECT_EQ(Row(*window.Sheets(), 0, 1), (QStringList{QStringLiteral("Jänner"), "12.5"}));
  EXPECT_EQ(Row(*window.Sheets(), 1, 0), (QStringList{"42"}));
  auto* table = SheetTable(*window.Sheets(), 0);
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(WorkbookWindow, ShowsTheCellsOfACsvAsOneSheet)
{
  ViewerApp();
  TempDir dir;
  const auto path = dir.Path() / "list.CSV";
  // The quoted fields hold a comma, doubled quotes and a newline; the first row ends in CR LF and
  // the second in LF.
  WriteFile(path, "a,\"b, with comma\"\r\n1,\"say \"\"hi\"\"\nnext line\"\n");
  WorkbookWindow window(QString::fromStdString(path.string()));
  AwaitRead(window);
  ASSERT_NE(window.Sheets(), nullptr);
  ASSERT_EQ(window.Sheets()->count(), 1);
  // The single sheet takes its tab name from the file name without its suffix.
  EXPECT_EQ(window.Sheets()->tabText(0), QStringLiteral("list"));
  EXPECT_EQ(Row(*window.Sheets(), 0, 0), (QStringList{"a", "b, with comma"}));
  EXPECT_EQ(Row(*window.Sheets(), 0, 1), (QStringList{"1", "say \"hi\"\nnext line"}));
}

TEST(WorkbookWindow, ShowsANoticeInItsWindowForWhatItCannotRead)
{
  ViewerApp();
  TempDir dir;
  // The files begin as a package or an .xls would but hold nothing readable; with the missing,
  // empty and oversized files, each case gets its own notice.
  WriteFile(dir.Path() / "new.xlsx", "PK\x03\x04");
  WriteFile(dir.Path() / "broken.xls", std::string("\xD0\xCF\x11\xE0 not a workbook\0", 20));
  WriteFile(dir.Path() / "empty.csv", "");
  WriteFile(dir.Path() / "huge.csv", "");
  // resize_file extends the file with zero bytes to one byte past 2^30, without the test writing
  // them.
  std::filesystem::resize_file(dir.Path() / "huge.csv", (std::uintmax_t(1) << 30) + 1);
  const struct {
    const char* Name;
    const char* Notice;
  } cases[] = {
      {"new.xlsx", "The file \"new.xlsx\" is not a workbook that can be read."},
      {"broken.xls", "The file \"broken.xls\" is not a workbook that can be read."},
      {"missing.xls", "The file \"missing.xls\" cannot be opened."},
      {"empty.csv", "The file \"empty.csv\" is empty."},
      {"huge.csv", "The file \"huge.csv\" is too large to be read."},
  };
  for (const auto& c : cases) {
    WorkbookWindow window(QString::fromStdString((dir.Path() / c.Name).string()));
    AwaitRead(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - ") + c.Name);
    EXPECT_EQ(window.Sheets(), nullptr) << c.Name;
    ASSERT_NE(window.Notice(), nullptr) << c.Name;
    EXPECT_EQ(window.Notice()->text(), QString::fromUtf8(c.Notice));
  }
}

// Workbooks whose stream the viewer refuses part-way: it lets go of the
// pipe at once, so that the reader, still writing, ends with it and the
// notice comes now rather than at the reader's time bound.
TEST(WorkbookWindow, GivesItsNoticeAtOnceForAStreamItRefusesPartWay)
{
  ViewerApp();
  TempDir dir;
  const auto table = [](const std::string& name) {
    return "<table:table table:name=\"" + name + "\"><table:table-row><table:table-cell office:value-type=\"string\">"
           "<text:p>x</text:p></table:table-cell></table:table-row></table:table>";
  };
  std::string tables;
  // 0x10000 tables, that is 65536: one more than the 65535 sheets the next test's workbook may
  // hold.
  for (int t = 0; t <= 0xFFFF; ++t)
    tables += table(std::string("s").append(std::to_string(t)));
  const struct {
    const char* Name;
    std::string Tables;
  } cases[] = {{"long sheet name.ods", table(std::string((1 << 20) + 1, 'n'))}, {"many sheets.ods", tables}};
  for (const auto& c : cases) {
    const auto path = dir.Path() / c.Name;
    WritePackage(path, OdsParts(c.Tables));
    WorkbookWindow window(QString::fromStdString(path.string()));
    AwaitRead(window);
    ASSERT_NE(window.Notice(), nullptr) << c.Name;
    EXPECT_EQ(window.Notice()->text().toStdString(),
              "The file \"" + std::string(c.Name) + "\" is not a workbook that can be read.");
  }
}

// Columns are named as a spreadsheet names them; rows keep their numbers.
TEST(WorkbookWindow, NamesColumnsWithLettersAndNumbersRows)
{
  const struct {
    size_t Column;
    const char* Name;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  // Column names count in letters with no zero digit: 25 is Z, 26 is AA, 701 is ZZ, 702 starts
  // AAA, and 16383 is XFD.
  for (const auto& c : cases)
    EXPECT_EQ(ColumnName(c.Column), QString::fromLatin1(c.Name)) << c.Column;
  ViewerApp();
  TempDir dir;
  const auto path = dir.Path() / "named.csv";
  WriteFile(path, "a,b,c\n1,2,3\n");
  WorkbookWindow window(QString::fromStdString(path.string()));
  AwaitRead(window);
  ASSERT_NE(window.Sheets(), nullptr);
  const QAbstractItemModel* model = SheetTable(*window.Sheets(), 0)->model();
  // Header sections count from zero: column 2 is named C, and row 1 shows as 2.
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "C");
  EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "2");
}

// The most sheets that the stream takes: the window makes tabs for the
// first of them and says how many there are.
TEST(WorkbookWindow, ShowsTheFirstSheetsOfAWorkbookOfVeryManyAndSaysSo)
{
  ViewerApp();
  TempDir dir;
  std::string tables;
  for (int t = 0; t < 0xFFFF; ++t)
    tables.append("<table:table table:name=\"s").append(std::to_string(t)).append("\"/>");
  const auto path = dir.Path() / "many sheets.ods";
  WritePackage(path, OdsParts(tables));
  WorkbookWindow window(QString::fromStdString(path.string()));
  AwaitRead(window);
  ASSERT_NE(window.Sheets(), nullptr);
  // Tabs stop at 256, the last one named s255. The single label gives the full count with a
  // thousands separator.
  EXPECT_EQ(window.Sheets()->count(), 256);
  EXPECT_EQ(window.Sheets()->tabText(255), "s255");
  const QList<QLabel*> labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "This workbook holds 65,535 sheets: the first 256 are shown.");
}

TEST(ParseCsv, SplitsRowsAndQuotedFields)
{
  const struct {
    const char* Text;
    std::vector<std::vector<std::string>> Rows;
  } cases[] = {
      {"", {}},
      {"x", {{"x"}}},
      {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"a,,\r\n\n", {{"a", "", ""}, {"", "", ""}}},
      {"\"\"\"\",\"a\r\nb\"", {{"\"", "a\r\nb"}}},
      {"ab\"c,d\"e,f", {{"abc,de", "f"}}},
  };
  // Rows come out as wide as the widest one.
  for (const auto& c : cases) {
    // Empty text gives no rows. A trailing newline adds no row, but a blank line becomes a row of
    // blanks. A doubled quote inside quotes gives one quote. Quotes in the middle of a field are
    // dropped, and the text between them, commas included, stays in that field.
    const SheetCells cells = ParseCsv(c.Text);
    std::vector<std::vector<std::string>> rows(cells.RowCount());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t col = 0; col < cells.ColumnCount(); ++col)
        rows[r].emplace_back(cells.Cell(r, col));
    EXPECT_EQ(rows, c.Rows) << c.Text;
  }
}

// Workbooks that a spreadsheet program wrote, in each format the viewer
// reads by library, show the same (the program writes the texts of .xlsx
// files as inline strings).
TEST(WorkbookWindow, ShowsTheSheetsOfWorkbooksASpreadsheetProgramWrote)
{
  ViewerApp();
  TempDir dir;
  // Each format is converted from the same source workbook, so all three must show the same cells.
  for (const char* name : {"book.xls", "book.ods", "book.xlsx"}) {
    SCOPED_TRACE(name);
    const auto path = dir.Path() / name;
    WriteWorkbookWithSpreadsheetProgram(path);
    WorkbookWindow window(QString::fromStdString(path.string()));
    AwaitRead(window);
    ASSERT_NE(window.Sheets(), nullptr) << window.Notice()->text().toStdString();
    ASSERT_EQ(window.Sheets()->count(), 3);
    EXPECT_EQ(window.Sheets()->tabText(1), QStringLiteral("第二"));
    EXPECT_EQ(Row(*window.Sheets(), 0, 0), (QStringList{"Monat", "Betrag"}));
    EXPECT_EQ(Row(*window.Sheets(), 0, 1), (QStringList{QStringLiteral("Jänner"), "12.5"}));
    // The merged region A3:B3 shows its text in the first cell and a blank in the second.
    EXPECT_EQ(Row(*window.Sheets(), 0, 2), (QStringList{QStringLiteral("合并的单元格"), ""}));
    EXPECT_EQ(Row(*window.Sheets(), 0, 3), (QStringList{"TRUE", "-7"}));
    EXPECT_EQ(Row(*window.Sheets(), 0, 4)[0], QStringLiteral("2023-03-15"));
    EXPECT_EQ(Row(*window.Sheets(), 1, 0), (QStringList{"", "100"}));
    // Results of the source's formulas on rows 3 to 6: B1*2 with B1 at 100, a joined text, a
    // comparison and a division by zero.
    const QString results[] = {"200", "xy", "TRUE", "#DIV/0!"};
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(Row(*window.Sheets(), 1, r + 2), (QStringList{"", results[r]})) << "row " << r + 2;
    // The third sheet is empty, so whatever rows it has must hold only blank cells.
    const QAbstractItemModel* empty = SheetTable(*window.Sheets(), 2)->model();
    for (int r = 0; r < empty->rowCount(); ++r)
      EXPECT_EQ(Row(*window.Sheets(), 2, r).join(""), "");
  }
  // A workbook is read by what it holds, whatever its name says.
  std::filesystem::copy_file(dir.Path() / "book.xls", dir.Path() / "renamed.xlsx");
  WorkbookWindow renamed(QString::fromStdString((dir.Path() / "renamed.xlsx").string()));
  AwaitRead(renamed);
  ASSERT_NE(renamed.Sheets(), nullptr);
  EXPECT_EQ(Row(*renamed.Sheets(), 1, 2), (QStringList{"", "200"}));
}

TEST(DayNumberText, GivesTheDateOfAnXlsxDayNumber)
{
  const struct {
    double Days;
    std::optional<std::string> Text;
  } cases[] = {
      {0, std::nullopt},
      {1, "1900-01-01"},
      {59, "1900-02-28"},
      {60, "1900-02-29"},
      {61, "1900-03-01"},
      {45000, "2023-03-15"},
      {45000.5, "2023-03-15 12:00:00"},
      {2958465.99999999, "9999-12-31 23:59:59"},
      {2958466, std::nullopt},
  };
  // Days 0 and 2958466 give no text. Day 60 gives 1900-02-29, a day this count keeps. Day 45000.5
  // adds noon to the date. A fraction just under 2958466 stays on the last second of 9999-12-31.
  for (const auto& c : cases)
    EXPECT_EQ(DayNumberText(c.Days), c.Text) << c.Days;
}
