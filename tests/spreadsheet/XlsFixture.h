#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// Writes a small .xls workbook (BIFF8 records in a compound document), since
// FreeXL only reads them. A cell holds a text or a number.
struct XlsSheet {
  std::string Name;
  std::vector<std::vector<std::variant<std::string, double>>> Rows;
};

void WriteXls(const std::filesystem::path& path, const std::vector<XlsSheet>& sheets);
