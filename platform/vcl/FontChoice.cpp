#include "platform/vcl/FontChoice.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/rtl/Text.h"
#include "platform/vcl/QtBridge.h"

namespace vcl {

namespace {

// A face that the forms name, by its metrics as it shows on screen: its line
// (ascent and descent) in ems, and the widths of its bold capitals A to Z
// at a pixel height (none: no width to keep to); and installed faces of a
// like kind, most alike first.
struct TNamedFace {
  const char* Name;
  double Line;
  int CapitalsHeight;
  std::vector<int> BoldCapitals;
  std::vector<const char*> Fallbacks;
};

const TNamedFace NamedFaces[] = {
  // The bold capitals are the settings windows' letter labels, sized to their letter.
  {"Times New Roman", 1.107, 16,
   {11, 11, 11, 12, 10, 9, 12, 12, 6, 8, 12, 10, 16, 12, 12, 9, 12, 12, 9, 10, 11, 11, 15, 11, 10, 9},
   {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
  {"MS Sans Serif", 1.182, 0, {}, {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
};

// Traditional Chinese faces, those of the lowest line first.
const char* const ChineseFaces[] = {"AR PL UMing TW", "AR PL UMing TW MBE", "Noto Serif CJK TC", "Noto Sans CJK TC",
                                    "Droid Sans Fallback"};

QFont Face(const QString& family, int pixels, bool bold)
{
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The first installed face whose line fits, else the installed one of the
// lowest line; "" when none is installed.
QString Fitting(const std::vector<QString>& families, int pixels, bool bold, double line, double ascent)
{
  QString lowest;
  double lowestLine = 0;
  for (const QString& family : families) {
    if (!QFontDatabase::hasFamily(family))
      continue;
    const QFontMetricsF metrics(Face(family, pixels, bold));
    if (metrics.ascent() + metrics.descent() <= line && metrics.ascent() <= ascent)
      return family;
    if (lowest.isEmpty() || metrics.ascent() + metrics.descent() < lowestLine) {
      lowest = family;
      lowestLine = metrics.ascent() + metrics.descent();
    }
  }
  return lowest;
}

QFont Choose(const TNamedFace& named, int pixels, bool bold)
{
  // Metrics are whole pixels on screen: a line a rounding above fits.
  const double line = std::round(named.Line * pixels) + 0.5;
  std::vector<QString> latin(named.Fallbacks.begin(), named.Fallbacks.end());
  const QString family = Fitting(latin, pixels, bold, line, line);
  if (family.isEmpty())
    return Face(ToQString(named.Name), pixels, bold);
  QFont font = Face(family, pixels, bold);
  // Narrowed until no capital's ink is wider than the named face's capital.
  if (bold && !named.BoldCapitals.empty()) {
    const QFontMetricsF metrics(font);
    const double scale = double(pixels) / named.CapitalsHeight;
    double narrowest = 1;
    for (int i = 0; i < int(named.BoldCapitals.size()); ++i)
      narrowest = std::min(narrowest, named.BoldCapitals[i] * scale / metrics.boundingRect(QChar(u'A' + i)).right());
    if (narrowest < 1)
      font.setStretch(std::max(int(std::floor(100 * narrowest)), 50));
  }
  const std::vector<QString> chinese(std::begin(ChineseFaces), std::end(ChineseFaces));
  const QString han = Fitting(chinese, pixels, bold, line, QFontMetricsF(font).ascent() + 0.5);
  font.setFamilies(han.isEmpty() ? QStringList{family} : QStringList{family, han});
  return font;
}

}

QFont ChosenFont(const std::string& name, int pixels, bool bold)
{
  const TNamedFace* named = nullptr;
  for (const TNamedFace& face : NamedFaces)
    if (SameText(name, face.Name))
      named = &face;
  if (!named)
    return Face(ToQString(name), pixels, bold);
  // Measuring faces is slow next to making a control: once per face, height
  // and weight. What is kept is plain text and numbers, which outlive the
  // application object.
  static std::map<std::tuple<const TNamedFace*, int, bool>, std::pair<QStringList, int>> chosen;
  const auto key = std::make_tuple(named, pixels, bold);
  auto found = chosen.find(key);
  if (found == chosen.end()) {
    const QFont choice = Choose(*named, pixels, bold);
    found = chosen.emplace(key, std::make_pair(choice.families(), choice.stretch())).first;
  }
  QFont font = Face(found->second.first.value(0), pixels, bold);
  font.setFamilies(found->second.first);
  font.setStretch(found->second.second);
  return font;
}

}
