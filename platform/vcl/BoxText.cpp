#include "platform/vcl/BoxText.h"

#include "platform/vcl/QtBridge.h"

namespace vcl {

namespace {

constexpr qsizetype Shown = 64 * 1024;
// The longest run of letters without a place to break a line.
constexpr qsizetype LongestRun = 32;

QString Cut(const QString& all)
{
  if (all.size() <= Shown)
    return all;
  qsizetype head = Shown / 2;
  qsizetype tail = all.size() - Shown / 2;
  if (all.at(head).isLowSurrogate())
    --head;
  if (all.at(tail).isLowSurrogate())
    ++tail;
  return all.left(head) + QChar(0x2026) + all.mid(tail);
}

// A place to break after each path separator and within every longer run
// without a blank, never inside a character (a surrogate pair, a letter and
// its marks).
QString Breakable(const QString& text)
{
  QString shown;
  shown.reserve(text.size() + text.size() / LongestRun + 16);
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    shown += c;
    run = c.isSpace() ? 0 : run + 1;
    const bool inside = c.isHighSurrogate() || (i + 1 < text.size() && (text.at(i + 1).isMark() || text.at(i + 1).isSpace()));
    if (run > 0 && !inside && i + 1 < text.size() && (c == u'\\' || c == u'/' || run >= LongestRun)) {
      shown += BoxBreak;
      run = 0;
    }
  }
  return shown;
}

}

QString BoxText(const std::string& text) { return Breakable(Cut(ToQString(text))); }

}
