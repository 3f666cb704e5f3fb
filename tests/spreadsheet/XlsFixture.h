#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// Writes a small .xls workbook (BIFF8 records in a compound document), since
// FreeXL only reads them. A cell holds a text, a number or a boolean (a
// BOOLERR record).
struct XlsSheet {
  std::string Name;
  std::vector<std::vector<std::variant<std::string, double, bool>>> Rows;
};

void WriteXls(const std::filesystem::path& path, const std::vector<XlsSheet>& sheets);
