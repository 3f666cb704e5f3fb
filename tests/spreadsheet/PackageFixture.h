#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Writes a zip package of the given parts (name and bytes), as .xlsx and
// .ods workbooks are packed: stored as they are, or deflated.
void WritePackage(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts,
                  bool deflated = false);

// The parts of an .xlsx workbook whose sheets, in order, have those names
// and whose sheet parts hold that sheet data (the XML inside <sheetData>).
std::vector<std::pair<std::string, std::string>> XlsxParts(const std::vector<std::pair<std::string, std::string>>& sheets);

// The parts of an .ods workbook whose content part's spreadsheet holds
// these tables (the XML inside <office:spreadsheet>).
std::vector<std::pair<std::string, std::string>> OdsParts(const std::string& tables);
