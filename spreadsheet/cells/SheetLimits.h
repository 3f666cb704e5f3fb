#pragma once

#include <cstdint>

// The largest sheet a spreadsheet holds. The readers refuse places that a
// file gives past them, and cut off at the edge what repeats beyond them;
// SheetBuilder cuts off, and notes, cells put past them.
constexpr uint32_t MostRows = 1048576;
constexpr uint32_t MostColumns = 16384;
