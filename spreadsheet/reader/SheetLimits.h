#pragma once

#include <cstdint>

// The largest sheet a spreadsheet holds. Places that a file gives past them
// are refused, and what repeats beyond them is cut off at the edge.
constexpr uint32_t MostRows = 1048576;
constexpr uint32_t MostColumns = 16384;
