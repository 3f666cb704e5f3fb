#pragma once

#include <string>
#include <vector>

#include "spreadsheet/reader/package/ZipArchive.h"

// For each cell format of an .xlsx styles part (the cells' "s"), whether
// its number format shows dates or times; none where the package has no
// such part.
std::vector<bool> XlsxDateStyles(const ZipArchive& archive, const std::string& part);
