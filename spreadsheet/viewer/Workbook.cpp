#include "spreadsheet/viewer/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include "spreadsheet/viewer/WorkbookReader.h"

namespace {

// Larger files are refused before reading: their cells would not fit the
// viewer's 32-bit offsets, nor most machines' memory.
constexpr qint64 LargestFile = qint64(1) << 30;

// What the reader may take: room for the libraries' own structures around
// the file's cells, which take a few times the file's size.
uint64_t ReaderMemory(qint64 fileSize)
{
  return (uint64_t(1) << 30) + 16 * uint64_t(fileSize);
}

} // namespace

Workbook ReadWorkbook(const QString& path)
{
  Workbook book;
  const QFileInfo info(path);
  const QString name = info.fileName();
  QFile file(path);
  const QString suffix = info.suffix().toLower();
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    book.Notice = QStringLiteral("The file \"%1\" cannot be opened.").arg(name);
  } else if (suffix != u"xls" && suffix != u"xlsx" && suffix != u"ods" && suffix != u"csv") {
    book.Notice =
        QStringLiteral("The format of \"%1\" cannot be read: this viewer reads .xls, .xlsx, .ods and .csv workbooks.")
            .arg(name);
  } else if (file.size() == 0) {
    book.Notice = QStringLiteral("The file \"%1\" is empty.").arg(name);
  } else if (file.size() > LargestFile) {
    book.Notice = QStringLiteral("The file \"%1\" is too large to be read.").arg(name);
  } else {
    switch (ReadInReaderProcess(QFile::encodeName(path).toStdString(), ReaderMemory(file.size()), book.Sheets,
                                [](double) {})) {
    case ReaderOutcome::Read:
      break;
    case ReaderOutcome::TooLarge:
      book.Notice = QStringLiteral("The file \"%1\" is too large to be read.").arg(name);
      break;
    case ReaderOutcome::TimedOut:
      book.Notice = QStringLiteral("The file \"%1\" could not be read in time.").arg(name);
      break;
    case ReaderOutcome::NotAWorkbook:
      book.Notice = QStringLiteral("The file \"%1\" is not a workbook that can be read.").arg(name);
      break;
    }
  }
  return book;
}
