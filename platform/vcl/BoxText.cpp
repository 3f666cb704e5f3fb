#include "platform/vcl/BoxText.h"

#include "platform/vcl/QtBridge.h"

namespace vcl {

namespace {
constexpr qsizetype Shown = 64 * 1024;
}

QString BoxText(const std::string& text)
{
  const QString all = ToQString(text);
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

}
