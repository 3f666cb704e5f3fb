#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells of one sheet as text, kept compactly: every row's cells follow
// one another in one buffer, each as its length (7 bits a byte, the high bit
// saying that more follow) and its UTF-8 bytes, an empty cell a single zero
// byte; a row is found by where it ends. A sheet of a million short cells
// takes a few bytes a cell.
class SheetCells {
public:
  size_t RowCount() const { return FRowEnds.size(); }
  size_t ColumnCount() const { return FColumns; }
  // Whether the file held cells past the last row or column that a sheet
  // holds (SheetLimits.h), which were left out.
  bool RowsCut() const { return FCut & RowsCutMark; }
  bool ColumnsCut() const { return FCut & ColumnsCutMark; }
  // The text of a cell; empty outside the sheet's cells.
  std::string_view Cell(size_t row, size_t column) const;

private:
  friend class SheetBuilder;
  friend class WorkbookStreamWriter;
  friend class WorkbookStreamReader;

  static constexpr uint8_t RowsCutMark = 1;
  static constexpr uint8_t ColumnsCutMark = 2;

  std::string FPool;
  std::vector<uint32_t> FRowEnds;
  size_t FColumns = 0;
  uint8_t FCut = 0;
};

// Builds a sheet's cells in one pass, row by row and left to right; cells
// left out stay empty. The sheet stays within the limits of a sheet: a cell
// past them is left out, and the cells note it.
class SheetBuilder {
public:
  // Puts a cell behind the last one; a cell before it is refused (false).
  bool Put(size_t row, size_t column, std::string_view text);
  // Makes the sheet at least rows by columns large (within the limits), for
  // sheets whose last rows or columns hold no cells.
  void Extend(size_t rows, size_t columns);
  // Notes that the file held cells past the last row or column, left out.
  void NoteCut(bool rows, bool columns);
  // Makes room for this many bytes of cells, so that they are not copied
  // as they grow.
  void Reserve(size_t bytes) { FCells.FPool.reserve(bytes); }
  SheetCells Finish();

private:
  SheetCells FCells;
  size_t FColumn = 0;
};
