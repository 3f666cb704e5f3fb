#pragma once

#include <string>
#include <string_view>

// Reads one stream out of a compound document (the container of .xls
// workbooks), checking every sector chain and directory entry it walks.
// Throws std::runtime_error when the document is damaged or has no such
// stream. FreeXL converts directory entry names with whatever length the
// entry claims, reading far past the entry, so a workbook whose entries are
// not all sound is refused before FreeXL sees it.
std::string ReadCompoundStream(std::string_view file, std::u16string_view name);
