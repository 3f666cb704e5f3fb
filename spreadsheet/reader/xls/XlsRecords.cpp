#include "spreadsheet/reader/xls/XlsRecords.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "spreadsheet/reader/xls/BiffRecords.h"
#include "spreadsheet/reader/LittleEndian.h"

namespace {

using namespace BiffRecord;

// Longer records continue in CONTINUE records.
constexpr size_t LongestRecord = 8224;

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged workbook stream");
}

// What follows a BIFF8 text's flags byte at `at`: the number of
// formatting runs and the size of further data; gives the bytes that they
// take after the text's characters.
size_t TextExtras(std::string_view data, size_t& at, unsigned char flags)
{
  size_t extra = 0;
  if (flags & 0x08) {
    extra += 4 * size_t(Get16(data, at));
    at += 2;
  }
  if (flags & 0x04) {
    extra += Get32(data, at);
    at += 4;
  }
  return extra;
}

// A text at `at` whose length takes lengthBytes: in BIFF8 a flags byte
// follows (two bytes a character, formatting runs, further data), before
// one byte a character.
void CheckText(std::string_view data, size_t at, size_t lengthBytes, bool biff8)
{
  const size_t length = lengthBytes == 1 ? size_t(static_cast<unsigned char>(data.at(at))) : Get16(data, at);
  at += lengthBytes;
  size_t need = length;
  if (biff8) {
    const auto flags = static_cast<unsigned char>(data.at(at++));
    if (flags & 0x01)
      need *= 2;
    need += TextExtras(data, at, flags);
  }
  if (at > data.size() || data.size() - at < need)
    Damaged();
}

// The shared strings: a count, then texts that may go on in the CONTINUE
// records after (a character run going on starts with a new flags byte).
// Gives the number of texts.
size_t CheckSharedStrings(const std::vector<std::string_view>& pieces)
{
  const size_t count = Get32(pieces[0], 4);
  size_t piece = 0;
  size_t at = 8;
  auto next = [&] {
    if (++piece == pieces.size())
      Damaged();
    at = 0;
  };
  for (size_t i = 0; i < count; ++i) {
    if (at == pieces[piece].size())
      next();
    const std::string_view p = pieces[piece];
    const size_t length = Get16(p, at);
    const auto flags = static_cast<unsigned char>(p.at(at + 2));
    at += 3;
    size_t extra = TextExtras(p, at, flags);
    bool wide = flags & 0x01;
    for (size_t left = length; left > 0;) {
      if (at >= pieces[piece].size()) {
        next();
        wide = static_cast<unsigned char>(pieces[piece].at(0)) & 0x01;
        at = 1;
      }
      const size_t taken = std::min(left, (pieces[piece].size() - at) / (wide ? 2 : 1));
      if (taken == 0)
        Damaged();
      at += taken * (wide ? 2 : 1);
      left -= taken;
    }
    while (extra > 0) {
      if (at >= pieces[piece].size())
        next();
      const size_t taken = std::min(extra, pieces[piece].size() - at);
      at += taken;
      extra -= taken;
    }
  }
  return count;
}

} // namespace

void CheckXlsRecords(std::string_view stream)
{
  if (Get16(stream, 0) != Bof)
    Damaged();
  const bool biff8 = Get16(stream, 4) == 0x0600;
  size_t strings = 0;
  std::vector<std::string_view> sharedStrings;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t type = Get16(stream, at);
    const size_t size = Get16(stream, at + 2);
    if (size > LongestRecord || at + 4 + size > stream.size())
      Damaged();
    const std::string_view data = stream.substr(at + 4, size);
    at += 4 + size;
    if (type == Continue && !sharedStrings.empty()) {
      sharedStrings.push_back(data);
      continue;
    }
    if (!sharedStrings.empty()) {
      strings = CheckSharedStrings(sharedStrings);
      sharedStrings.clear();
    }
    if (type == BoundSheet)
      CheckText(data, 6, 1, biff8);
    else if (type == Format)
      CheckText(data, 2, biff8 ? 2 : 1, biff8);
    else if (type == Label || type == RString)
      CheckText(data, 6, 2, biff8);
    else if (type == SharedStrings && biff8)
      sharedStrings.push_back(data);
    else if (type == LabelSst && Get32(data, 6) >= strings)
      Damaged();
  }
  if (!sharedStrings.empty())
    CheckSharedStrings(sharedStrings);
}
