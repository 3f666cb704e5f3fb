#pragma once

#include <filesystem>
#include <string>

// Writes a small workbook with a spreadsheet program (ssconvert, from the
// gnumeric package) in the format that path's extension names: a first
// sheet "Umsatz" with texts (Latin and CJK, one in a merged cell), numbers,
// a boolean and a date; a second sheet "第二" whose B3 is the formula =B1*2
// with B1 = 100, and further formulas giving a text, a boolean and an
// error; a third sheet "Leer" without cells.
void WriteWorkbookWithSpreadsheetProgram(const std::filesystem::path& path);

// Has the spreadsheet program convert the workbook at from into to, in the
// format that to's extension names; throws std::runtime_error when it fails.
void ConvertWithSpreadsheetProgram(const std::filesystem::path& from, const std::filesystem::path& to);
