#include "spreadsheet/reader/package/XlsxBook.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "spreadsheet/reader/CellAddress.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/reader/package/PackagePart.h"
#include "spreadsheet/reader/package/XlsxStyles.h"

namespace {

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged workbook part");
}

// A part's relationships: targets by id, as paths inside the package.
class Relationships : public XmlHandler {
public:
  // The relationships of the part at path: _rels/<name>.rels beside it.
  Relationships(const ZipArchive& archive, const std::string& path)
      : FFolder(path.substr(0, path.rfind('/') + 1))
  {
    const std::string rels = FFolder + "_rels/" + path.substr(FFolder.size()) + ".rels";
    if (archive.Has(rels))
      ReadXmlPart(archive, rels, *this);
  }

  // The target of a relationship, or of the first of a type ending in
  // `type`; empty when there is none.
  std::string Target(std::string_view id) const
  {
    const auto found = FTargets.find(std::string(id));
    return found == FTargets.end() ? std::string() : found->second;
  }
  std::string TargetOfType(std::string_view type) const
  {
    for (const auto& [t, target] : FTypes)
      if (t.ends_with(type))
        return target;
    return {};
  }

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    if (name != "Relationship")
      return;
    const std::string target = Resolve(attributes.Get("Target"));
    FTargets.emplace(attributes.Get("Id"), target);
    FTypes.emplace_back(attributes.Get("Type"), target);
  }
  void End(std::string_view) override {}

private:
  // A target relative to the part's folder, or from the package's root.
  std::string Resolve(std::string_view target) const
  {
    const std::string joined = target.starts_with('/') ? std::string(target.substr(1)) : FFolder + std::string(target);
    std::vector<std::string_view> steps;
    for (std::string_view rest = joined; !rest.empty();) {
      const size_t slash = rest.find('/');
      const std::string_view step = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      if (step == "..") {
        if (!steps.empty())
          steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.push_back(step);
      }
    }
    std::string path;
    for (const std::string_view step : steps)
      path.append(path.empty() ? "" : "/").append(step);
    return path;
  }

  std::string FFolder;
  std::unordered_map<std::string, std::string> FTargets;
  std::vector<std::pair<std::string, std::string>> FTypes;
};

// The sheets of the workbook part, in order: names and relationship ids.
class SheetList : public XmlHandler {
public:
  std::vector<std::pair<std::string, std::string>> Sheets;

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    if (name == "sheet")
      Sheets.emplace_back(attributes.Get("name"), attributes.Get("id"));
  }
  void End(std::string_view) override {}
};

// The shared strings, one after the other in one buffer: a string's text is
// its <t> elements, those of phonetic runs left out.
class SharedStrings : public XmlHandler {
public:
  std::string_view Get(std::string_view index) const
  {
    const int64_t i = AttributeNumber(index, int64_t(FEnds.size()));
    if (i < 0 || size_t(i) >= FEnds.size())
      return {};
    const size_t start = i == 0 ? 0 : FEnds[size_t(i) - 1];
    return std::string_view(FPool).substr(start, FEnds[size_t(i)] - start);
  }

  void Start(std::string_view name, const XmlAttributes&) override
  {
    if (name == "t")
      WantText = !FPhonetic;
    else if (name == "rPh")
      FPhonetic = true;
  }
  void End(std::string_view name) override
  {
    if (name == "t") {
      WantText = false;
    } else if (name == "rPh") {
      FPhonetic = false;
    } else if (name == "si") {
      FEnds.push_back(FPool.size());
    }
  }
  void Text(std::string_view text) override { FPool += text; }

private:
  std::string FPool;
  std::vector<size_t> FEnds;
  bool FPhonetic = false;
};

// One worksheet's cells, row by row as the part has them.
class Worksheet : public XmlHandler {
public:
  Worksheet(const SharedStrings& strings, const std::vector<bool>& dateStyles)
      : FStrings(strings), FDateStyles(dateStyles)
  {
  }

  SheetCells Finish() { return FCells.Finish(); }

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    if (name == "c") {
      const std::string_view place = attributes.Get("r");
      if (place.empty()) {
        ++FColumn;
      } else {
        const auto cell = ParseCellAddress(place);
        if (!cell)
          Damaged();
        FRow = cell->Row;
        FColumn = cell->Column;
      }
      if (FRow < 0 || FColumn >= MostColumns)
        Damaged();
      FType = TypeOf(attributes.Get("t"));
      const int64_t style = AttributeNumber(attributes.Get("s"), int64_t(FDateStyles.size()));
      FDate = style >= 0 && size_t(style) < FDateStyles.size() && FDateStyles[size_t(style)];
      FValue.clear();
    } else if (name == "v") {
      FValue.clear();
      WantText = true;
    } else if (name == "t") {
      WantText = FInline && !FPhonetic;
    } else if (name == "row") {
      const int64_t row = AttributeNumber(attributes.Get("r"), MostRows);
      if (row == 0 || row < -1 || row > MostRows || (row > 0 && row - 1 <= FRow))
        Damaged();
      FRow = row < 0 ? FRow + 1 : row - 1;
      if (FRow >= MostRows)
        Damaged();
      FColumn = -1;
    } else if (name == "is") {
      FInline = true;
    } else if (name == "rPh") {
      FPhonetic = true;
    }
  }

  void End(std::string_view name) override
  {
    if (name == "v" || name == "t") {
      WantText = false;
    } else if (name == "c") {
      Put();
    } else if (name == "is") {
      FInline = false;
    } else if (name == "rPh") {
      FPhonetic = false;
    }
  }

  void Text(std::string_view text) override { FValue += text; }

private:
  enum class Type { Number, Shared, Text, Boolean, Date };

  static Type TypeOf(std::string_view t)
  {
    if (t == "s")
      return Type::Shared;
    if (t == "str" || t == "inlineStr" || t == "e")
      return Type::Text;
    if (t == "b")
      return Type::Boolean;
    if (t == "d")
      return Type::Date;
    return Type::Number;
  }

  void Put()
  {
    if (FValue.empty())
      return;
    std::string_view text = FValue;
    switch (FType) {
    case Type::Shared:
      text = FStrings.Get(FValue);
      break;
    case Type::Text:
      break;
    case Type::Boolean:
      text = FValue == "0" ? "FALSE" : "TRUE";
      break;
    case Type::Date:
      // Written as 2023-03-15T10:20:30: shown with a blank between.
      if (FValue.size() > 10 && FValue[10] == 'T')
        FValue[10] = ' ';
      break;
    case Type::Number:
      if (FDate) {
        if (const auto date = DayNumberText(std::strtod(FValue.c_str(), nullptr)))
          FNumber = *date;
        else if (!WrittenNumberText(FValue, FNumber))
          return;
      } else if (!WrittenNumberText(FValue, FNumber)) {
        return;
      }
      text = FNumber;
      break;
    }
    // The format keeps rows and cells in order: one out of order, or given
    // twice, is a damaged part.
    if (!text.empty() && !FCells.Put(size_t(FRow), size_t(FColumn), text))
      Damaged();
  }

  const SharedStrings& FStrings;
  const std::vector<bool>& FDateStyles;
  SheetBuilder FCells;
  int64_t FRow = -1;
  int64_t FColumn = -1;
  Type FType = Type::Number;
  bool FDate = false;
  bool FInline = false;
  bool FPhonetic = false;
  std::string FValue;
  std::string FNumber;
};

} // namespace

std::vector<Sheet> ReadXlsx(const ZipArchive& archive)
{
  std::string book = Relationships(archive, "").TargetOfType("/officeDocument");
  if (book.empty())
    book = "xl/workbook.xml";
  SheetList list;
  ReadXmlPart(archive, book, list);
  const Relationships parts(archive, book);
  SharedStrings strings;
  const std::string stringsPart = parts.TargetOfType("/sharedStrings");
  if (!stringsPart.empty() && archive.Has(stringsPart))
    ReadXmlPart(archive, stringsPart, strings);
  const std::string stylesPart = parts.TargetOfType("/styles");
  const std::vector<bool> dateStyles =
      !stylesPart.empty() && archive.Has(stylesPart) ? XlsxDateStyles(archive, stylesPart) : std::vector<bool>();
  std::vector<Sheet> sheets;
  sheets.reserve(list.Sheets.size());
  for (auto& [name, id] : list.Sheets) {
    const std::string part = parts.Target(id);
    Worksheet sheet(strings, dateStyles);
    if (!part.empty() && archive.Has(part))
      ReadXmlPart(archive, part, sheet);
    sheets.push_back({std::move(name), sheet.Finish()});
  }
  return sheets;
}
