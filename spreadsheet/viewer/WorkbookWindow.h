#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTabWidget;

// The viewer's top-level window: titled "MicroSoft Excel - " and the file's
// bare name, with a read-only table for each sheet, or a notice that says
// why the file shows no sheets.
class WorkbookWindow : public QWidget {
public:
  explicit WorkbookWindow(const QString& path);

  QTabWidget* Sheets() const { return FSheets; }
  QLabel* Notice() const { return FNotice; }

private:
  QTabWidget* FSheets = nullptr;
  QLabel* FNotice = nullptr;
};
