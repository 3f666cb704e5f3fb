/*
 * Reads and writes the packed cell buffer of SheetCells. SheetBuilder::Put appends each cell as a
 * length prefix and its bytes, and fills skipped columns with zero bytes, which read as empty
 * cells. It keeps the last row's end offset current, Extend adds empty rows, and Finish hands the
 * cells over. Cell starts where the previous row ends and decodes length after length until it
 * reaches the column.
 */
#include "spreadsheet/cells/SheetCells.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "spreadsheet/cells/SheetLimits.h"

std::string_view SheetCells::Cell(size_t row, size_t column) const
{
  if (row >= FRowEnds.size())
    return {};
  // A row starts where the one before it ends; row 0 starts at the buffer's start.
  size_t at = row == 0 ? 0 : FRowEnds[row - 1];
  const size_t end = std::min<size_t>(FRowEnds[row], FPool.size());
  for (size_t c = 0; at < end; ++c) {
    size_t length = 0;
    // At most five length bytes (35 bits) are read, and never past the row's end.
    for (unsigned shift = 0; at < end && shift < 35; shift += 7) {
      const auto byte = static_cast<unsigned char>(FPool[at++]);
      length |= size_t(byte & 0x7F) << shift;
      if (!(byte & 0x80))
        break;
    }
    // A length that runs past the row's end gives an empty cell rather than bytes of the next row.
    if (length > end - at)
      return {};
    if (c == column)
      return std::string_view(FPool).substr(at, length);
    at += length;
  }
  return {};
}

bool SheetBuilder::Put(size_t row, size_t column, std::string_view text)
{
  auto& rows = FCells.FRowEnds;
  // Example: after a cell at row 2, column 4, FColumn is 5; Put(2, 3, ...) or Put(1, ...) is
  // refused, while Put(2, 5, ...) or Put(3, 0, ...) goes on.
  if (row + 1 < rows.size() || (row + 1 == rows.size() && column < FColumn))
    return false;
  if (row >= MostRows || column >= MostColumns) {
    // A row past the limit marks rows as cut, otherwise the column is past it; the cell still
    // counts as taken.
    NoteCut(row >= MostRows, row < MostRows);
    return true;
  }
  // Skipped rows start and end at the current buffer size, so they hold no cells; each new row
  // restarts FColumn.
  while (rows.size() <= row) {
    rows.push_back(uint32_t(FCells.FPool.size()));
    FColumn = 0;
  }
  // The offsets are 32 bits: a sheet stops growing at 4 GB of text.
  if (FCells.FPool.size() + (column - FColumn) + text.size() + 5 > std::numeric_limits<uint32_t>::max())
    throw std::length_error("sheet too large");
  // Example: Put(0, 3, "ab") on a fresh sheet writes 0, 0, 0 for the empty columns 0 to 2, then 2,
  // 'a', 'b'.
  FCells.FPool.append(column - FColumn, '\0');
  for (size_t length = text.size();; length >>= 7) {
    // Example: a length of 300 is written as 0xAC (44 with the high bit set) and then 0x02.
    FCells.FPool += char((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
    if (length <= 0x7F)
      break;
  }
  FCells.FPool += text;
  FColumn = column + 1;
  FCells.FColumns = std::max(FCells.FColumns, FColumn);
  rows.back() = uint32_t(FCells.FPool.size());
  return true;
}

void SheetBuilder::Extend(size_t rows, size_t columns)
{
  rows = std::min<size_t>(rows, MostRows);
  columns = std::min<size_t>(columns, MostColumns);
  if (FCells.FRowEnds.size() < rows) {
    FCells.FRowEnds.resize(rows, uint32_t(FCells.FPool.size()));
    FColumn = 0;
  }
  FCells.FColumns = std::max(FCells.FColumns, columns);
}

SheetCells SheetBuilder::Finish()
{
  FCells.FPool.shrink_to_fit();
  FCells.FRowEnds.shrink_to_fit();
  return std::move(FCells);
}

void SheetBuilder::NoteCut(bool rows, bool columns)
{
  FCells.FCut |= (rows ? SheetCells::RowsCutMark : 0) | (columns ? SheetCells::ColumnsCutMark : 0);
}
