#pragma once

#include <string_view>

// Checks the records of a workbook stream (BIFF8, or BIFF5 and older as far
// as they go) that FreeXL copies without looking at their lengths: every
// record within the stream and no longer than the format allows, the texts
// of sheet names, number formats, text cells and the shared strings within
// their records, and text cells' shared strings among those there are.
// Throws std::runtime_error for the first one that is not sound, so that
// FreeXL never sees it.
void CheckXlsRecords(std::string_view stream);
