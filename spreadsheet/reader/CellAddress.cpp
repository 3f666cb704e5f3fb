#include "spreadsheet/reader/CellAddress.h"

#include "spreadsheet/cells/SheetLimits.h"

std::optional<CellAddress> ParseCellAddress(std::string_view name)
{
  // Only what follows the last "!" or "." counts, so "Data!$B$3" leaves "$B$3".
  const size_t sheetEnd = name.find_last_of("!.");
  if (sheetEnd != std::string_view::npos)
    name.remove_prefix(sheetEnd + 1);
  int64_t column = 0;
  int64_t row = 0;
  for (char c : name) {
    // Clearing bit 0x20 turns lower-case letters into upper-case ones.
    const char upper = char(c & ~0x20);
    // Letters count only before any digit, and growth stops once a value is past its limit, so a
    // long name cannot overflow. Example: "AB12" gives column 1*26+2 = 28 and row 12, that is {11,
    // 27} counted from zero.
    if (upper >= 'A' && upper <= 'Z' && row == 0 && column <= MostColumns)
      column = column * 26 + (upper - 'A' + 1);
    else if (c >= '0' && c <= '9' && row <= MostRows)
      row = row * 10 + (c - '0');
    else if (c != '$' && c != '[' && c != ']')
      return std::nullopt;
  }
  if (column < 1 || column > MostColumns || row < 1 || row > MostRows)
    return std::nullopt;
  return CellAddress{int32_t(row - 1), int32_t(column - 1)};
}
