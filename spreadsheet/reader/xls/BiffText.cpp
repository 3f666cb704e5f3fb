/*
 * Measures and decodes the texts of .xls records. BiffTextEnd reads a length and, in BIFF8, a
 * flags byte whose bits choose two-byte characters (0x01), a count of formatting runs (0x08) and a
 * size of further data (0x04), then gives where the text claims to end and may decode its
 * characters to UTF-8. CheckBiffSharedStrings walks the same layout across a shared strings record
 * and the CONTINUE pieces after it, to check that every counted text fits.
 */
#include "spreadsheet/reader/xls/BiffText.h"

#include <algorithm>
#include <stdexcept>

#include "spreadsheet/reader/LittleEndian.h"
#include "spreadsheet/reader/Utf8.h"

namespace {

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged workbook stream");
}

// What follows a BIFF8 text's flags byte at `at`: the number of formatting
// runs and the size of further data; gives the bytes that they take after
// the text's characters.
size_t TextExtras(std::string_view data, size_t& at, unsigned char flags)
{
  size_t extra = 0;
  if (flags & 0x08) {
    // Each formatting run takes 4 bytes: 3 runs add 12.
    extra += 4 * size_t(Get16(data, at));
    at += 2;
  }
  if (flags & 0x04) {
    extra += Get32(data, at);
    at += 4;
  }
  return extra;
}

} // namespace

size_t BiffTextEnd(std::string_view data, size_t at, size_t lengthBytes, bool biff8, std::string* text)
{
  const size_t length = lengthBytes == 1 ? size_t(static_cast<unsigned char>(data.at(at))) : Get16(data, at);
  at += lengthBytes;
  if (!biff8)
    return at + length;
  const auto flags = static_cast<unsigned char>(data.at(at++));
  const bool wide = flags & 0x01;
  const size_t extra = TextExtras(data, at, flags);
  // Example: 5 wide characters with 2 runs end 10 + 8 bytes after the flags and counts.
  const size_t end = at + length * (wide ? 2 : 1) + extra;
  // Decoding stops at the record's end even where the length claims more, while the returned end
  // still counts the claimed length.
  for (size_t i = 0; text && i < length && at + (wide ? 2 : 1) <= data.size(); ++i) {
    uint32_t c = wide ? Get16(data, at) : static_cast<unsigned char>(data[at]);
    at += wide ? 2 : 1;
    // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a high
    // surrogate without its pair is appended as it is.
    if (wide && c >= 0xD800 && c < 0xDC00 && i + 1 < length && at + 2 <= data.size() && Get16(data, at) >= 0xDC00 &&
        Get16(data, at) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Get16(data, at) - 0xDC00);
      at += 2;
      ++i;
    }
    AppendUtf8(*text, c);
  }
  return end;
}

size_t CheckBiffSharedStrings(const std::vector<std::string_view>& pieces)
{
  // The count is read at byte 4 of the first piece, and the texts start at byte 8.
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
        // Characters going on in the next piece restate their width in its first byte, so one text
        // may change between one and two bytes a character.
        wide = static_cast<unsigned char>(pieces[piece].at(0)) & 0x01;
        at = 1;
      }
      const size_t taken = std::min(left, (pieces[piece].size() - at) / (wide ? 2 : 1));
      // Nothing could be taken, such as half of a two-byte character left at a piece's end:
      // refused.
      if (taken == 0)
        Damaged();
      at += taken * (wide ? 2 : 1);
      left -= taken;
    }
    // Runs and further data may also go on in the next piece, with no flags byte there.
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

