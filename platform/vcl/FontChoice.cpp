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

constexpr int MinimumStretch = 50;

// A face that the forms name, by its line as it shows on screen (ascent and
// descent, in ems), and installed faces of a like kind, most alike first. The
// first fallbacks have the named faces' advance widths, so texts take the
// room the layouts give them.
struct TNamedFace {
  const char* Name;
  double Line;
  std::vector<const char*> Fallbacks;
};

const TNamedFace NamedFaces[] = {
  {"Times New Roman", 1.107, {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
  {"MS Sans Serif", 1.182, {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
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

// Whether a face is installed: asked once per family, since each answer
// takes fontconfig a substitution, and the installed faces stay as they are
// while the program runs.
bool Installed(const QString& family)
{
  static std::map<QString, bool> installed;
  auto found = installed.find(family);
  if (found == installed.end())
    found = installed.emplace(family, QFontDatabase::hasFamily(family)).first;
  return found->second;
}

// The first installed face whose line fits, else the installed one of the
// lowest line; "" when none is installed.
QString Fitting(const std::vector<QString>& families, int pixels, bool bold, double line, double ascent)
{
  QString lowest;
  double lowestLine = 0;
  for (const QString& family : families) {
    if (!Installed(family))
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
  // and weight. What is kept is plain text, which outlives the application
  // object.
  static std::map<std::tuple<const TNamedFace*, int, bool>, QStringList> chosen;
  const auto key = std::make_tuple(named, pixels, bold);
  auto found = chosen.find(key);
  if (found == chosen.end())
    found = chosen.emplace(key, Choose(*named, pixels, bold).families()).first;
  QFont font = Face(found->second.value(0), pixels, bold);
  font.setFamilies(found->second);
  return font;
}

QFont FittedFont(QFont font, const QString& text, int room)
{
  const double advance = QFontMetricsF(font).horizontalAdvance(text);
  if (advance <= room)
    return font;
  // Stretch scales the advances in whole percents, each a little off the
  // exact ratio after rounding: start at the ratio and go down until it fits.
  // Below half the width letters are no longer told apart: such a text is cut.
  int stretch = std::max(int(std::floor(100 * room / advance)), MinimumStretch);
  font.setStretch(stretch);
  while (stretch > MinimumStretch && QFontMetricsF(font).horizontalAdvance(text) > room)
    font.setStretch(--stretch);
  return font;
}

}
