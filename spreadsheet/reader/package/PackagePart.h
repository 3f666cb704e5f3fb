#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/reader/package/XmlReader.h"
#include "spreadsheet/reader/package/ZipArchive.h"

// Reads a part of a package as XML into handler, in one pass.
void ReadXmlPart(const ZipArchive& archive, std::string_view name, XmlHandler& handler);

// A number from an attribute, at most `most`; nothing (-1) when it is
// empty or not a number, `most` + 1 when it is larger.
int64_t AttributeNumber(std::string_view text, int64_t most);
