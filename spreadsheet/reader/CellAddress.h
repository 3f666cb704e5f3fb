#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct CellAddress {
  int32_t Row;
  int32_t Column;
};

// A cell's place from its name: "B3" or "$B$3", after a sheet's name and
// "!" (.xlsx) or "." (.ods); nothing when it names no cell of a sheet.
std::optional<CellAddress> ParseCellAddress(std::string_view name);
