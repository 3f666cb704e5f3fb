#include "spreadsheet/reader/CellAddress.h"

#include <cctype>

std::optional<CellAddress> ParseCellAddress(std::string_view name)
{
  const size_t sheetEnd = name.find_last_of("!.");
  if (sheetEnd != std::string_view::npos)
    name.remove_prefix(sheetEnd + 1);
  int64_t column = 0;
  int64_t row = 0;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) && row == 0 && column <= 16384)
      column = column * 26 + (std::toupper(u) - 'A' + 1);
    else if (std::isdigit(u) && row <= 1048576)
      row = row * 10 + (c - '0');
    else if (c != '$' && c != '[' && c != ']')
      return std::nullopt;
  }
  if (column < 1 || column > 16384 || row < 1 || row > 1048576)
    return std::nullopt;
  return CellAddress{int32_t(row - 1), int32_t(column - 1)};
}
