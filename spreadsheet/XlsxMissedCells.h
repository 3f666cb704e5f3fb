#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MissedCell {
  int32_t Row;
  int32_t Column;
  std::string Text;
};

// The cells of an .xlsx workbook that liborcus 0.17 passes over, by sheet
// name: inline strings (which some programs write in place of shared
// strings), error values, and the boolean and error results of formulas.
// They are read from the package with liborcus's own zip and XML parsers;
// those throw when the package is damaged.
using XlsxMissedCells = std::map<std::string, std::vector<MissedCell>>;

XlsxMissedCells ReadXlsxMissedCells(const std::string& path);
