#include "spreadsheet/viewer/WorkbookNotice.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Larger files are refused before reading: their cells would not fit the
// viewer's 32-bit offsets, nor most machines' memory.
constexpr qint64 LargestFile = qint64(1) << 30;

QString TooLarge(const QString& name)
{
  return QStringLiteral("The file \"%1\" is too large to be read.").arg(name);
}

} // namespace

QString FileNotice(const QFileInfo& file)
{
  const QString name = file.fileName();
  // Only a regular file is opened: a FIFO would block the window until
  // someone wrote to it.
  QFile opened(file.filePath());
  if (!file.isFile() || !opened.open(QIODevice::ReadOnly))
    return QStringLiteral("The file \"%1\" cannot be opened.").arg(name);
  if (opened.size() == 0)
    return QStringLiteral("The file \"%1\" is empty.").arg(name);
  if (opened.size() > LargestFile)
    return TooLarge(name);
  return {};
}

QString ReadNotice(ReaderOutcome outcome, const QString& name)
{
  switch (outcome) {
  case ReaderOutcome::Read:
    return {};
  case ReaderOutcome::TooLarge:
    return TooLarge(name);
  case ReaderOutcome::TimedOut:
    return QStringLiteral("The file \"%1\" could not be read in time.").arg(name);
  case ReaderOutcome::NotAWorkbook:
    break;
  }
  return QStringLiteral("The file \"%1\" is not a workbook that can be read.").arg(name);
}

uint64_t ReaderMemory(int64_t fileSize)
{
  return (uint64_t(1) << 30) + 16 * uint64_t(fileSize);
}
