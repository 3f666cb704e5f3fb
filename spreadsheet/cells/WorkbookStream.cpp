/*
 * Writes and reads the byte stream between the reader process and the viewer. The writer sends
 * each number as its 8 raw bytes and each buffer as it is, in the order that Sheets gives. The
 * reader is a state machine. Expect points Room() at where the next field's bytes belong: FNumber
 * for a number, or straight into a sheet's name, row ends or pool. When that room is full, Next
 * checks the field and points at the next one. Broken and End point at the one byte FBeyond, so
 * Room() is never empty.
 */
#include "spreadsheet/cells/WorkbookStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/posix/Descriptors.h"
#include "spreadsheet/cells/SheetLimits.h"

namespace {

constexpr uint64_t Magic = 0x33534c4c45435357; // "WSCELLS3"
enum : uint64_t { ProgressKind = 1, SheetsKind = 2 };
constexpr uint64_t ShareUnits = 1000000;
constexpr uint64_t MostSheets = 0xFFFF;
constexpr uint64_t MostNameBytes = 1 << 20;
constexpr uint64_t MostBytes = std::numeric_limits<uint32_t>::max();

} // namespace

WorkbookStreamWriter::WorkbookStreamWriter(int fd) : FFd(fd)
{
  Number(Magic);
}

void WorkbookStreamWriter::Progress(double share)
{
  Number(ProgressKind);
  // The share is clamped to 0..1 and sent as whole millionths: 0.25 becomes 250000.
  Number(uint64_t(std::lround(std::clamp(share, 0.0, 1.0) * ShareUnits)));
}

void WorkbookStreamWriter::Sheets(const std::vector<Sheet>& sheets)
{
  Number(SheetsKind);
  // WorkbookStreamReader::Next expects exactly this order: name size, name, columns, cut, row
  // count, row ends, pool size, pool.
  Number(sheets.size());
  for (const Sheet& sheet : sheets) {
    Number(sheet.Name.size());
    Bytes(sheet.Name.data(), sheet.Name.size());
    const SheetCells& cells = sheet.Cells;
    Number(cells.FColumns);
    Number(cells.FCut);
    Number(cells.FRowEnds.size());
    Bytes(cells.FRowEnds.data(), cells.FRowEnds.size() * sizeof(uint32_t));
    Number(cells.FPool.size());
    Bytes(cells.FPool.data(), cells.FPool.size());
  }
}

void WorkbookStreamWriter::Number(uint64_t value)
{
  Bytes(&value, sizeof value);
}

void WorkbookStreamWriter::Bytes(const void* data, size_t size)
{
  if (!WriteAll(FFd, data, size))
    throw std::runtime_error("the viewer has gone");
}

WorkbookStreamReader::WorkbookStreamReader()
{
  // The first eight bytes land in FNumber and must match Magic.
  ExpectNumber(TStep::Magic);
}

bool WorkbookStreamReader::Take(size_t size)
{
  FAt += size;
  FLeft -= size;
  // This is a loop because a step may expect zero bytes (an empty name, no rows, an empty pool),
  // and such a step finishes at once; End and Broken expect one byte, so the loop stops there.
  // size must not exceed what Room() holds.
  while (FLeft == 0)
    Next();
  return FStep != TStep::Broken;
}

void WorkbookStreamReader::Expect(TStep step, void* at, size_t size)
{
  FStep = step;
  FAt = static_cast<char*>(at);
  FLeft = size;
}

void WorkbookStreamReader::Next()
{
  const auto broken = [this] { Expect(TStep::Broken, &FBeyond, 1); };
  const auto within = [this](uint64_t most) { return FNumber <= most; };
  // sheet is null only before Count or after the last sheet, and the steps that use it come only
  // when FSheet names an existing sheet.
  Sheet* sheet = FSheet < FSheets.size() ? &FSheets[FSheet] : nullptr;
  switch (FStep) {
  case TStep::Magic:
    return FNumber == Magic ? ExpectNumber(TStep::Kind) : broken();
  case TStep::Kind:
    if (FNumber == ProgressKind)
      return ExpectNumber(TStep::Share);
    return FNumber == SheetsKind ? ExpectNumber(TStep::Count) : broken();
  case TStep::Share:
    if (!within(ShareUnits))
      return broken();
    FShare = double(FNumber) / ShareUnits;
    return ExpectNumber(TStep::Kind);
  case TStep::Count:
    if (!within(MostSheets))
      return broken();
    FSheets.resize(FNumber);
    // A count of zero sheets ends the stream at once.
    return FSheets.empty() ? Expect(TStep::End, &FBeyond, 1) : ExpectNumber(TStep::NameSize);
  case TStep::NameSize:
    if (!within(MostNameBytes))
      return broken();
    sheet->Name.resize(FNumber);
    return Expect(TStep::Name, sheet->Name.data(), sheet->Name.size());
  case TStep::Name:
    return ExpectNumber(TStep::Columns);
  case TStep::Columns:
    if (!within(MostColumns))
      return broken();
    sheet->Cells.FColumns = FNumber;
    return ExpectNumber(TStep::Cut);
  case TStep::Cut:
    if (!within(SheetCells::RowsCutMark | SheetCells::ColumnsCutMark))
      return broken();
    sheet->Cells.FCut = uint8_t(FNumber);
    return ExpectNumber(TStep::Rows);
  case TStep::Rows:
    if (!within(MostRows))
      return broken();
    sheet->Cells.FRowEnds.resize(FNumber);
    // Since Rows stays within MostRows, the row ends take at most 4 MiB.
    return Expect(TStep::RowEnds, sheet->Cells.FRowEnds.data(), FNumber * sizeof(uint32_t));
  case TStep::RowEnds:
    return ExpectNumber(TStep::PoolSize);
  case TStep::PoolSize:
    if (!within(MostBytes))
      return broken();
    sheet->Cells.FPool.resize(FNumber);
    return Expect(TStep::Pool, sheet->Cells.FPool.data(), FNumber);
  case TStep::Pool: {
    // Cell() trusts the row ends to rise and stay inside the buffer.
    const auto& ends = sheet->Cells.FRowEnds;
    // Example: row ends 3, 7, 7 with a 7-byte pool pass; ends 7, 3, or a last end of 9 with a
    // 7-byte pool, break the stream.
    if (!std::is_sorted(ends.begin(), ends.end()) || (!ends.empty() && ends.back() != sheet->Cells.FPool.size()))
      return broken();
    ++FSheet;
    return FSheet < FSheets.size() ? ExpectNumber(TStep::NameSize) : Expect(TStep::End, &FBeyond, 1);
  }
  case TStep::End:
  // Any byte after the end, or after a break, keeps the stream broken.
  case TStep::Broken:
    return broken();
  }
}
