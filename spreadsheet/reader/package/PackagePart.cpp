/*
 * Opens package parts and streams their bytes into an XmlReader, and reads bounded whole numbers
 * from attribute text.
 */
#include "spreadsheet/reader/package/PackagePart.h"

void ReadXmlPart(const ZipArchive& archive, std::string_view name, XmlHandler& handler)
{
  ZipArchive::Part part = archive.Open(name);
  XmlReader::Read([&](char* out, size_t size) { return part.Read(out, size); }, handler);
}

void ReadXmlPartIfAny(const ZipArchive& archive, std::string_view name, XmlHandler& handler)
{
  if (!name.empty() && archive.Has(name))
    ReadXmlPart(archive, name, handler);
}

int64_t AttributeNumber(std::string_view text, int64_t most)
{
  if (text.empty())
    return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -2;
    value = value * 10 + (c - '0');
    // Stops once the value passes most, so long runs of digits cannot overflow: with most 100,
    // "12345" gives 101 after "123".
    if (value > most)
      return most + 1;
  }
  return value;
}
