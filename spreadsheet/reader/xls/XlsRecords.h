#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The values of a sheet that FreeXL does not give, as text, by row and
// column: the stored results of formula cells, and booleans and errors,
// which FreeXL gives as numbers. A FORMULA record holds a number, a boolean
// or an error code, or says that the STRING record after it holds a text; a
// BOOLERR record holds a boolean or an error code.
using CellTexts = std::map<std::pair<uint32_t, uint32_t>, std::string>;

// A sheet as the workbook's BOUNDSHEET records list it, in their order.
struct XlsSheetRecords {
  // A worksheet, not a chart or a macro sheet.
  bool Worksheet;
  CellTexts Texts;
};

// Walks the records of a workbook stream once (BIFF8, or BIFF5 and older as
// far as they go), and checks each one that FreeXL reads, since FreeXL
// copies without looking at lengths: every record within the stream and no
// longer than the format allows, every record at least as long as its
// layout, the texts of sheet names, number formats, text cells and the
// shared strings within their records, text cells' shared strings among
// those there are, and sheet dimensions within a sheet's limits and not far
// past the cells a sheet holds (FreeXL keeps room for them all). Throws
// std::runtime_error for the first record that is not sound, so that FreeXL
// never sees it. Gives the sheets with their values (BIFF8 only: older
// workbooks keep their texts in another form).
std::vector<XlsSheetRecords> ReadXlsRecords(std::string_view stream);
