#include "spreadsheet/viewer/WorkbookWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/viewer/SheetModel.h"
#include "spreadsheet/viewer/WorkbookNotice.h"
#include "spreadsheet/viewer/WorkbookReader.h"

namespace {

constexpr int ProgressSteps = 1000;
// A tab bar lays out all its tabs for every tab added: beyond a few hundred
// sheets, making the tabs alone would hold the window for seconds.
constexpr size_t MostShownSheets = 256;

// A count grouped as the window's English texts have it, whatever the
// user's locale.
QString Count(size_t count)
{
  return QLocale(QLocale::English).toString(qulonglong(count));
}

// What the window says above a sheet that the file made larger than a sheet
// holds, by what was cut off.
QString CutNotice(const SheetCells& cells)
{
  const QString rows = Count(MostRows) + QStringLiteral(" rows");
  const QString columns = Count(MostColumns) + QStringLiteral(" columns");
  const QString held = cells.RowsCut() && cells.ColumnsCut() ? rows + QStringLiteral(" and ") + columns
                       : cells.RowsCut()                     ? rows
                                                             : columns;
  return QStringLiteral("This sheet holds more than a sheet's %1: what lies past them is not shown.").arg(held);
}

// A sheet's read-only table; under a line that says what was cut off, where
// the file held more than a sheet does.
QWidget* SheetPage(Sheet& sheet)
{
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  if (sheet.Cells.RowsCut() || sheet.Cells.ColumnsCut()) {
    auto* cut = new QLabel(CutNotice(sheet.Cells));
    cut->setWordWrap(true);
    layout->addWidget(cut);
  }
  auto* table = new QTableView;
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setModel(new SheetModel(std::move(sheet.Cells), table));
  layout->addWidget(table);
  return page;
}

} // namespace

WorkbookWindow::WorkbookWindow(const QString& path)
{
  const QFileInfo file(path);
  const QString name = file.fileName();
  setWindowTitle(QStringLiteral("MicroSoft Excel - ") + name);
  resize(640, 480);
  new QVBoxLayout(this);
  if (const QString notice = FileNotice(file); !notice.isEmpty()) {
    ShowNotice(notice);
    return;
  }
  FProgress = new QProgressBar;
  FProgress->setRange(0, ProgressSteps);
  FProgress->setFormat(QStringLiteral("Reading: %p %"));
  layout()->addWidget(FProgress);
  // Started from the event loop: by then the program has taken the shell's
  // report pipe and variables for itself, so the reader inherits neither.
  QTimer::singleShot(0, this, [this, path, size = file.size()] { Read(path, size); });
}

void WorkbookWindow::Read(const QString& path, qint64 size)
{
  const QString name = QFileInfo(path).fileName();
  FReader = new WorkbookReader(
      QFile::encodeName(path).toStdString(), ReaderMemory(size),
      [this](double share) { FProgress->setValue(int(share * ProgressSteps)); },
      [this, name](ReaderOutcome outcome, std::vector<Sheet> sheets) {
        // The reader is on its way out: it goes once it has returned.
        FReader->deleteLater();
        FReader = nullptr;
        if (outcome == ReaderOutcome::Read)
          Show(std::move(sheets));
        else
          ShowNotice(ReadNotice(outcome, name));
      },
      this);
}

void WorkbookWindow::closeEvent(QCloseEvent* event)
{
  // Also a window that its docking program closes before it was shown
  // here: Qt counts only shown windows towards the last one closed.
  QCoreApplication::quit();
  QWidget::closeEvent(event);
}

void WorkbookWindow::Show(std::vector<Sheet> sheets)
{
  FSheets = new QTabWidget;
  const size_t shown = std::min(sheets.size(), MostShownSheets);
  for (size_t i = 0; i < shown; ++i)
    FSheets->addTab(SheetPage(sheets[i]), QString::fromStdString(sheets[i].Name));
  if (shown < sheets.size()) {
    auto* more = new QLabel(QStringLiteral("This workbook holds %1 sheets: the first %2 are shown.")
                                .arg(Count(sheets.size()))
                                .arg(shown));
    more->setWordWrap(true);
    layout()->addWidget(more);
  }
  Replace(FSheets);
}

void WorkbookWindow::ShowNotice(const QString& notice)
{
  FNotice = new QLabel(notice);
  FNotice->setAlignment(Qt::AlignCenter);
  FNotice->setWordWrap(true);
  Replace(FNotice);
}

void WorkbookWindow::Replace(QWidget* content)
{
  // What the reading gave takes the place of its progress.
  delete FProgress;
  FProgress = nullptr;
  layout()->addWidget(content);
}
