#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/reader/package/XmlReader.h"
#include "spreadsheet/reader/package/ZipArchive.h"

// Reads a part of a package as XML into handler, in one pass.
void ReadXmlPart(const ZipArchive& archive, std::string_view name, XmlHandler& handler);
// The same for a part that a package may leave out: nothing when it has no
// part of that name.
void ReadXmlPartIfAny(const ZipArchive& archive, std::string_view name, XmlHandler& handler);

// A whole number from an attribute, looked at only up to `most`: -1 when
// the attribute is empty, -2 when it is not such a number (a sign, a
// fraction), `most` + 1 when it is larger.
int64_t AttributeNumber(std::string_view text, int64_t most);
