#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "spreadsheet/cells/Sheet.h"

class QLabel;
class QProgressBar;
class QTabWidget;
class WorkbookReader;

// The viewer's top-level window: titled "MicroSoft Excel - " and the file's
// bare name. It is there at once, and shows the share of the file read while
// the reader process reads it in the background; then a read-only table for
// each sheet, or a notice that says why the file shows no sheets. Closing
// it ends the program, and the reader with it.
class WorkbookWindow : public QWidget {
public:
  explicit WorkbookWindow(const QString& path);

  bool Reading() const { return FProgress != nullptr; }
  QProgressBar* Progress() const { return FProgress; }
  QTabWidget* Sheets() const { return FSheets; }
  QLabel* Notice() const { return FNotice; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Read(const QString& path, qint64 size);
  void Show(std::vector<Sheet> sheets);
  void ShowNotice(const QString& notice);
  void Replace(QWidget* content);

  WorkbookReader* FReader = nullptr;
  QProgressBar* FProgress = nullptr;
  QTabWidget* FSheets = nullptr;
  QLabel* FNotice = nullptr;
};
