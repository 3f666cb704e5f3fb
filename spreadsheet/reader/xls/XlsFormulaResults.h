#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

// The values of an .xls workbook that FreeXL does not give, as text, by
// sheet name and then by row and column: the stored results of formula
// cells, and booleans and errors, which FreeXL gives as numbers. They are
// read from the workbook stream's own records: a FORMULA record holds a
// number, a boolean or an error code, or says that the STRING record after
// it holds a text; a BOOLERR record holds a boolean or an error code.
using CellTexts = std::map<std::pair<uint32_t, uint32_t>, std::string>;
using FormulaResults = std::map<std::string, CellTexts>;

// Reads a BIFF8 workbook stream (and gives nothing for an older one);
// records that break off end the reading.
FormulaResults ReadFormulaResults(std::string_view stream);
