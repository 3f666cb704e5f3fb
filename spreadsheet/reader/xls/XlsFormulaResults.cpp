/*
 * Pulls cell texts out of a BIFF8 workbook stream in one pass over its records. BOUNDSHEET records
 * give each sheet's name and the offset of its BOF record. A later BOF at one of those offsets
 * chooses that sheet's map, and the FORMULA, BOOLERR and STRING records after it fill the map. The
 * stream's first BOF must therefore be followed by the BOUNDSHEET records before any sheet's
 * records appear.
 */
#include "spreadsheet/reader/xls/XlsFormulaResults.h"

#include <cstring>
#include <vector>

#include "spreadsheet/reader/xls/BiffRecords.h"
#include "spreadsheet/reader/LittleEndian.h"
#include "spreadsheet/reader/NumberText.h"
#include "spreadsheet/reader/Utf8.h"

namespace {

using namespace BiffRecord;

// A BIFF8 text of `length` characters at `at`: a flags byte, then one byte
// a character (the low half of UTF-16) or two; as much of it as the record
// holds.
std::string Text(std::string_view data, size_t at, size_t length)
{
  std::string text;
  if (at >= data.size())
    return text;
  // The low bit of the flags byte chooses two bytes per character; a clear bit means one byte per
  // character.
  const bool wide = data[at] & 1;
  ++at;
  for (size_t i = 0; i < length && at + (wide ? 2 : 1) <= data.size(); ++i) {
    uint32_t c = wide ? Get16(data, at) : static_cast<unsigned char>(data[at]);
    at += wide ? 2 : 1;
    // A high surrogate followed by a low one becomes one code point and uses up two of `length`;
    // for example, 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (wide && c >= 0xD800 && c < 0xDC00 && at + 2 <= data.size() && Get16(data, at) >= 0xDC00 &&
        Get16(data, at) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Get16(data, at) - 0xDC00);
      at += 2;
      ++i;
    }
    AppendUtf8(text, c);
  }
  return text;
}

std::string ErrorText(uint8_t code)
{
  switch (code) {
  case 0x00:
    return "#NULL!";
  case 0x07:
    return "#DIV/0!";
  case 0x0F:
    return "#VALUE!";
  case 0x17:
    return "#REF!";
  case 0x1D:
    return "#NAME?";
  case 0x24:
    return "#NUM!";
  default:
    return "#N/A";
  }
}

} // namespace

FormulaResults ReadFormulaResults(std::string_view stream)
{
  // Older workbooks (before BIFF8) keep their texts in another form: their
  // formula results stay unread.
  if (stream.size() < 6 || Get16(stream, 0) != Bof || Get16(stream, 4) != 0x0600)
    return {};
  struct Bound {
    uint32_t Offset;
    std::string Name;
  };
  std::vector<Bound> bounds;
  FormulaResults results;
  CellTexts* sheet = nullptr;
  // A text result arrives in the STRING record after its FORMULA record.
  std::pair<uint32_t, uint32_t> pendingText;
  bool textPending = false;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t type = Get16(stream, at);
    const size_t size = Get16(stream, at + 2);
    const std::string_view data = stream.substr(at + 4, size);
    // The record's size comes from its header, so a record that runs past the stream ends the walk
    // without reading its data.
    if (at + 4 + size > stream.size())
      break;
    if (type == Bof) {
      // Only a BOF whose offset a BOUNDSHEET named chooses a map; any other BOF clears it, and
      // records after it are skipped.
      sheet = nullptr;
      for (const Bound& bound : bounds)
        if (bound.Offset == at)
          sheet = &results[bound.Name];
    } else if (type == BoundSheet && size >= 8) {
      // The sheet's BOF offset is at byte 0, the name length at byte 6 and the name's flags byte
      // at byte 7.
      bounds.push_back({Get32(data, 0), Text(data, 7, static_cast<unsigned char>(data[6]))});
    } else if (type == Formula && sheet && size >= 20) {
      const std::pair<uint32_t, uint32_t> cell{Get16(data, 0), Get16(data, 2)};
      // A new FORMULA record drops a text still pending, so a STRING record fills only the formula
      // just before it.
      textPending = false;
      // When bytes 12-13 are not 0xFFFF, bytes 6-13 hold a double; otherwise byte 6 gives the kind
      // (0 text, 1 boolean, 2 error) and byte 8 its value.
      if (Get16(data, 12) != 0xFFFF) {
        double value = 0;
        std::memcpy(&value, data.data() + 6, sizeof value);
        (*sheet)[cell] = NumberText(value);
      } else if (data[6] == 0) {
        pendingText = cell;
        textPending = true;
      } else if (data[6] == 1) {
        (*sheet)[cell] = data[8] ? "TRUE" : "FALSE";
      } else if (data[6] == 2) {
        (*sheet)[cell] = ErrorText(uint8_t(data[8]));
      }
    } else if (type == BoolErr && sheet && size >= 8) {
      const std::pair<uint32_t, uint32_t> cell{Get16(data, 0), Get16(data, 2)};
      (*sheet)[cell] = data[7] ? ErrorText(uint8_t(data[6])) : data[6] ? "TRUE" : "FALSE";
    } else if (type == String && sheet && textPending && size >= 3) {
      (*sheet)[pendingText] = Text(data, 2, Get16(data, 0));
      textPending = false;
    }
    at += 4 + size;
  }
  return results;
}
