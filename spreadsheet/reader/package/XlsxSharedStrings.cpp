/*
 * Collects shared strings as they are parsed: text goes into one pool only inside t elements
 * outside phonetic runs, and each closing si records the pool's size as that string's end, so
 * string i runs from the end before it to its own.
 */
#include "spreadsheet/reader/package/XlsxSharedStrings.h"

#include "spreadsheet/reader/package/PackagePart.h"

std::string_view XlsxSharedStrings::Get(std::string_view index) const
{
  const int64_t i = AttributeNumber(index, int64_t(FEnds.size()));
  if (i < 0 || size_t(i) >= FEnds.size())
    return {};
  const size_t start = i == 0 ? 0 : FEnds[size_t(i) - 1];
  return std::string_view(FPool).substr(start, FEnds[size_t(i)] - start);
}

void XlsxSharedStrings::Start(std::string_view name, const XmlAttributes&)
{
  if (name == "t")
    WantText = !FPhonetic;
  else if (name == "rPh")
    FPhonetic = true;
}

void XlsxSharedStrings::End(std::string_view name)
{
  if (name == "t") {
    WantText = false;
  } else if (name == "rPh") {
    FPhonetic = false;
  } else if (name == "si") {
    FEnds.push_back(FPool.size());
  }
}
