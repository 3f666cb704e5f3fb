#include "spreadsheet/viewer/WorkbookWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "spreadsheet/viewer/SheetModel.h"
#include "spreadsheet/viewer/WorkbookNotice.h"
#include "spreadsheet/viewer/WorkbookReader.h"

namespace {

constexpr int ProgressSteps = 1000;

QTableView* SheetTable(Sheet& sheet)
{
  auto* table = new QTableView;
  table->setModel(new SheetModel(std::move(sheet.Cells), table));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return table;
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
  FReader = new WorkbookReader(
      QFile::encodeName(path).toStdString(), ReaderMemory(file.size()),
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
  for (Sheet& sheet : sheets)
    FSheets->addTab(SheetTable(sheet), QString::fromStdString(sheet.Name));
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
