#pragma once

#include <string>
#include <vector>

#include "spreadsheet/reader/package/ZipArchive.h"

// For each cell format of an .xlsx styles part (the cells' "s"), whether
// its number format shows dates or times.
std::vector<bool> XlsxDateStyles(const ZipArchive& archive, const std::string& part);
