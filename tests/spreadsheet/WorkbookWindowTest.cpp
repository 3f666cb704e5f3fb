#include <fstream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "spreadsheet/Workbook.h"
#include "spreadsheet/WorkbookWindow.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

namespace {

QApplication& App()
{
  static int argc = 1;
  static char name[] = "spreadsheet_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

QStringList Row(const QTabWidget& sheets, int tab, int row)
{
  auto* table = qobject_cast<QTableWidget*>(sheets.widget(tab));
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c)
    cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
  return cells;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(WorkbookWindow, ShowsEverySheetOfAnXlsReadOnly)
{
  App();
  TempDir dir;
  const auto path = dir.Path() / "Zwei Blätter.xls";
  WriteXls(path, {{"Umsatz", {{std::string("Monat"), std::string("Betrag")}, {std::string("Jänner"), 12.5}}},
                  {"第二", {{42.0}}}});
  WorkbookWindow window(QString::fromStdString(path.string()));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - Zwei Blätter.xls"));
  ASSERT_NE(window.Sheets(), nullptr) << (window.Notice() ? window.Notice()->text().toStdString() : "");
  ASSERT_EQ(window.Sheets()->count(), 2);
  EXPECT_EQ(window.Sheets()->tabText(0), QStringLiteral("Umsatz"));
  EXPECT_EQ(window.Sheets()->tabText(1), QStringLiteral("第二"));
  EXPECT_EQ(Row(*window.Sheets(), 0, 0), (QStringList{"Monat", "Betrag"}));
  EXPECT_EQ(Row(*window.Sheets(), 0, 1), (QStringList{QStringLiteral("Jänner"), "12.5"}));
  EXPECT_EQ(Row(*window.Sheets(), 1, 0), (QStringList{"42"}));
  auto* table = qobject_cast<QTableWidget*>(window.Sheets()->widget(0));
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(WorkbookWindow, ShowsTheCellsOfACsvAsOneSheet)
{
  App();
  TempDir dir;
  const auto path = dir.Path() / "list.CSV";
  WriteFile(path, "a,\"b, with comma\"\r\n1,\"say \"\"hi\"\"\nnext line\"\n");
  WorkbookWindow window(QString::fromStdString(path.string()));
  ASSERT_NE(window.Sheets(), nullptr);
  ASSERT_EQ(window.Sheets()->count(), 1);
  EXPECT_EQ(window.Sheets()->tabText(0), QStringLiteral("list"));
  EXPECT_EQ(Row(*window.Sheets(), 0, 0), (QStringList{"a", "b, with comma"}));
  EXPECT_EQ(Row(*window.Sheets(), 0, 1), (QStringList{"1", "say \"hi\"\nnext line"}));
}

TEST(WorkbookWindow, ShowsANoticeInItsWindowForWhatItCannotRead)
{
  App();
  TempDir dir;
  WriteFile(dir.Path() / "new.xlsx", "PK\x03\x04");
  WriteFile(dir.Path() / "broken.xls", "not a workbook");
  const struct {
    const char* Name;
    const char* Notice;
  } cases[] = {
      {"new.xlsx", "The format of \"new.xlsx\" cannot be read: this viewer reads .xls and .csv workbooks."},
      {"broken.xls", "The file \"broken.xls\" is not a workbook that can be read."},
      {"missing.xls", "The file \"missing.xls\" cannot be opened."},
  };
  for (const auto& c : cases) {
    WorkbookWindow window(QString::fromStdString((dir.Path() / c.Name).string()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - ") + c.Name);
    EXPECT_EQ(window.Sheets(), nullptr) << c.Name;
    ASSERT_NE(window.Notice(), nullptr) << c.Name;
    EXPECT_EQ(window.Notice()->text(), QString::fromUtf8(c.Notice));
  }
}

TEST(ParseCsv, SplitsRowsAndQuotedFields)
{
  const struct {
    const char* Text;
    QList<QStringList> Rows;
  } cases[] = {
      {"", {}},
      {"x", {{"x"}}},
      {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"a,,\r\n\n", {{"a", "", ""}, {""}}},
      {"\"\"\"\",\"a\r\nb\"", {{"\"", "a\r\nb"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseCsv(QString::fromUtf8(c.Text)), c.Rows) << c.Text;
}
