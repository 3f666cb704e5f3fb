/*
 * Finds, for each cell format of a styles part, whether it shows dates. numFmt elements record
 * custom codes by their id, and each xf inside cellXfs appends one flag in order, so a flag's
 * index matches a cell's style index.
 */
#include "spreadsheet/reader/package/XlsxStyles.h"

#include <cctype>
#include <map>
#include <string_view>

#include "spreadsheet/reader/package/PackagePart.h"

namespace {

// Whether a number format shows dates or times: the built-in ones that do,
// and codes with day, year, hour or second fields outside quoted texts,
// escapes and [...] sections.
bool IsDateFormat(int64_t id, std::string_view code)
{
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
    return true;
  // skipUntil holds the closing character of the quoted text or bracket section being passed over;
  // zero means none. Example: "[Red]0.00" gives false although "Red" holds a d.
  char skipUntil = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
    if (skipUntil) {
      skipUntil = c == skipUntil ? 0 : skipUntil;
    } else if (c == '"' || c == '[') {
      skipUntil = c == '"' ? '"' : ']';
    } else if (c == '\\' || c == '_' || c == '*') {
      // The character after a backslash, _ or * is skipped without being examined.
      ++i;
    } else if (c == 'y' || c == 'd' || c == 'h' || c == 's') {
      return true;
    }
  }
  return false;
}

class Styles : public XmlHandler {
public:
  std::vector<bool> Dates;

  void Start(std::string_view name, const XmlAttributes& attributes) override
  {
    const int64_t id = AttributeNumber(attributes.Get("numFmtId"), 1 << 30);
    if (name == "numFmt")
      FCodes[id] = attributes.Get("formatCode");
    else if (name == "cellXfs")
      FInCellFormats = true;
    else if (name == "xf" && FInCellFormats)
      Dates.push_back(IsDateFormat(id, FCodes[id]));
  }
  void End(std::string_view name) override
  {
    if (name == "cellXfs")
      FInCellFormats = false;
  }

private:
  std::map<int64_t, std::string> FCodes;
  bool FInCellFormats = false;
};

} // namespace

std::vector<bool> XlsxDateStyles(const ZipArchive& archive, const std::string& part)
{
  Styles styles;
  ReadXmlPartIfAny(archive, part, styles);
  return styles.Dates;
}
