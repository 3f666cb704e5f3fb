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

// The cells of a workbook that liborcus 0.17 passes over, by sheet name,
// read from the package with liborcus's own zip and XML parsers (which
// throw when the package is damaged).
using MissedCells = std::map<std::string, std::vector<MissedCell>>;

// .xlsx: inline strings (which some programs write in place of shared
// strings), error values, the boolean and error results of formulas, and
// numbers in a date format as dates.
MissedCells ReadXlsxMissedCells(const std::string& path);
// .ods: booleans, and the text results of formulas.
MissedCells ReadOdsMissedCells(const std::string& path);
