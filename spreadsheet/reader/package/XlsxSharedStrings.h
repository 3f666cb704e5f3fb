#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/reader/package/XmlReader.h"

// The shared strings of an .xlsx workbook, one after the other in one
// buffer: a string's text is its <t> elements, those of phonetic runs left
// out.
class XlsxSharedStrings : public XmlHandler {
public:
  // The string of a cell's index; empty when there is none such.
  std::string_view Get(std::string_view index) const;

  void Start(std::string_view name, const XmlAttributes&) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override { FPool += text; }

private:
  std::string FPool;
  std::vector<size_t> FEnds;
  bool FPhonetic = false;
};
