/*
 * Builds a legacy Excel workbook byte by byte. Sheet turns each sheet's cells into a run of
 * worksheet records and collects their texts in one shared list. Workbook puts a globals part in
 * front, holding the sheet names, each sheet's offset in the stream and that shared string table.
 * WriteXls then wraps the finished stream in a compound document with a single FAT sector. The
 * shared string list is the only state passed between the steps, so every sheet must be encoded
 * before the globals are built.
 */
#include "tests/spreadsheet/XlsFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <QString>

namespace {

using Bytes = std::string;

// Writes the low byte first, and Put32 builds on this: 0x12345678 becomes 78 56 34 12.
void Put16(Bytes& b, uint16_t v)
{
  b += char(v & 0xFF);
  b += char(v >> 8);
}

void Put32(Bytes& b, uint32_t v)
{
  Put16(b, uint16_t(v & 0xFFFF));
  Put16(b, uint16_t(v >> 16));
}

// Writes UTF-16 code units, so a character outside the basic plane takes two units; Length16
// counts the same units, which keeps lengths and bytes in step.
void PutUtf16(Bytes& b, const std::string& text)
{
  for (QChar c : QString::fromUtf8(text))
    Put16(b, c.unicode());
}

uint16_t Length16(const std::string& text)
{
  return uint16_t(QString::fromUtf8(text).size());
}

// Every record is a 16-bit type, a 16-bit data length and then the data itself.
void Record(Bytes& stream, uint16_t type, const Bytes& data)
{
  Put16(stream, type);
  Put16(stream, uint16_t(data.size()));
  stream += data;
}

// kind tells the globals part, for which Workbook passes 0x0005, from a worksheet, for which Sheet
// passes 0x0010; the other fields are fixed.
Bytes Bof(uint16_t kind)
{
  Bytes b;
  Put16(b, 0x0600);
  Put16(b, kind);
  Put16(b, 0x0DBB);
  Put16(b, 0x07CC);
  Put32(b, 0);
  Put32(b, 0x06);
  return b;
}

Bytes Sheet(const XlsSheet& sheet, std::vector<std::string>& strings)
{
  Bytes s;
  Record(s, 0x0809, Bof(0x0010));
  // The widest row sets the column bound: rows {{"a", 1.0}, {true}} give two rows and two columns.
  size_t columns = 0;
  for (const auto& row : sheet.Rows)
    columns = std::max(columns, row.size());
  // The bounds go out as first row 0, the row count, first column 0, the column count, then a zero
  // field.
  Bytes dimensions;
  Put32(dimensions, 0);
  Put32(dimensions, uint32_t(sheet.Rows.size()));
  Put16(dimensions, 0);
  Put16(dimensions, uint16_t(columns));
  Put16(dimensions, 0);
  Record(s, 0x0200, dimensions);
  for (size_t r = 0; r < sheet.Rows.size(); ++r)
    for (size_t c = 0; c < sheet.Rows[r].size(); ++c) {
      // Each cell starts with its row, its column and a zero format index; what follows depends on
      // the variant's type.
      Bytes cell;
      Put16(cell, uint16_t(r));
      Put16(cell, uint16_t(c));
      Put16(cell, 0);
      if (const auto* text = std::get_if<std::string>(&sheet.Rows[r][c])) {
        // A text cell stores only its index in the shared list. The list keeps counting across
        // sheets, so the second sheet's first text gets the index after the first sheet's last
        // text.
        Put32(cell, uint32_t(strings.size()));
        strings.push_back(*text);
        Record(s, 0x00FD, cell);
      } else if (const auto* truth = std::get_if<bool>(&sheet.Rows[r][c])) {
        // The value byte is followed by a zero flag, which marks the entry as a boolean rather
        // than an error code.
        cell += char(*truth);
        cell += char(0);
        Record(s, 0x0205, cell);
      } else {
        const double number = std::get<double>(sheet.Rows[r][c]);
        // The double's eight bytes are copied in the host's byte order.
        char raw[8];
        std::memcpy(raw, &number, 8);
        cell.append(raw, 8);
        Record(s, 0x0203, cell);
      }
    }
  // An empty record closes the sheet, in the same way that the globals part is closed.
  Record(s, 0x000A, {});
  return s;
}

Bytes Workbook(const std::vector<XlsSheet>& sheets)
{
  // The sheets are encoded first so that the string list is complete before the globals that hold
  // it are built.
  std::vector<std::string> strings;
  std::vector<Bytes> bodies;
  for (const XlsSheet& sheet : sheets)
    bodies.push_back(Sheet(sheet, strings));

  // Builds the globals from the sheet offsets. It is called twice: once only to measure its size,
  // then once for real.
  auto globals = [&](const std::vector<uint32_t>& offsets) {
    Bytes g;
    Record(g, 0x0809, Bof(0x0005));
    Bytes codepage;
    Put16(codepage, 1200);
    Record(g, 0x0042, codepage);
    for (size_t i = 0; i < sheets.size(); ++i) {
      Bytes bound;
      Put32(bound, offsets[i]);
      Put16(bound, 0);
      // The name's length in UTF-16 units comes first, then flag 1, which marks the name as
      // uncompressed UTF-16 text.
      bound += char(Length16(sheets[i].Name));
      bound += char(1);
      PutUtf16(bound, sheets[i].Name);
      Record(g, 0x0085, bound);
    }
    Bytes sst;
    // The total count and the unique count are equal, because every text cell adds its own entry,
    // duplicates included.
    Put32(sst, uint32_t(strings.size()));
    Put32(sst, uint32_t(strings.size()));
    for (const std::string& text : strings) {
      Put16(sst, Length16(text));
      sst += char(1);
      PutUtf16(sst, text);
    }
    Record(g, 0x00FC, sst);
    Record(g, 0x000A, {});
    return g;
  };
  // The sheets' offsets depend only on the globals' size, which does not
  // depend on the offsets' values.
  const size_t globalsSize = globals(std::vector<uint32_t>(sheets.size())).size();
  // For example, globals of 300 bytes and sheet bodies of 120 and 80 bytes give offsets 300 and
  // 420.
  std::vector<uint32_t> offsets;
  size_t at = globalsSize;
  for (const Bytes& body : bodies) {
    offsets.push_back(uint32_t(at));
    at += body.size();
  }
  Bytes stream = globals(offsets);
  for (const Bytes& body : bodies)
    stream += body;
  return stream;
}

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
constexpr uint32_t FatSector = 0xFFFFFFFD;
constexpr size_t SectorSize = 512;

// Each entry is 128 bytes: the UTF-16 name padded to 64 bytes, its byte length with the
// terminator, the type, a fixed byte, no siblings, the child, and then the start sector and the
// size at byte 116.
Bytes DirectoryEntry(const std::string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size)
{
  Bytes e;
  if (!name.empty()) {
    PutUtf16(e, name);
    Put16(e, 0);
  }
  e.resize(64, '\0');
  Put16(e, name.empty() ? 0 : uint16_t((name.size() + 1) * 2));
  e += char(type);
  e += char(1);
  Put32(e, FreeSector);
  Put32(e, FreeSector);
  Put32(e, child);
  e.resize(116, '\0');
  Put32(e, start);
  Put32(e, size);
  Put32(e, 0);
  return e;
}

} // namespace

void WriteXls(const std::filesystem::path& path, const std::vector<XlsSheet>& sheets)
{
  Bytes stream = Workbook(sheets);
  // Streams below 4096 bytes would live in the mini stream; padding keeps
  // this one in ordinary sectors.
  stream.resize(std::max<size_t>(4096, (stream.size() + SectorSize - 1) / SectorSize * SectorSize), '\0');
  // For example, a 5000-byte stream pads to 5120 bytes, which is 10 sectors, and a 900-byte stream
  // pads to 4096 bytes, which is 8 sectors.
  const uint32_t streamSectors = uint32_t(stream.size() / SectorSize);
  // Layout by sector number: sector 0 is the FAT, sectors 1 to streamSectors hold the workbook
  // stream, and one directory sector follows; the header comes before sector 0.
  const uint32_t directorySector = 1 + streamSectors;
  // One FAT sector has 128 entries and must cover every sector, so the stream may span at most 126
  // sectors.
  if (directorySector + 1 > SectorSize / 4)
    throw std::runtime_error("workbook too large for one FAT sector");

  Bytes header;
  header += "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  header.resize(24, '\0');
  Put16(header, 0x003E);
  Put16(header, 0x0003);
  Put16(header, 0xFFFE);
  Put16(header, 9);
  Put16(header, 6);
  header.resize(44, '\0');
  // The header names one FAT sector and the directory's sector; its remaining slots are filled
  // with FreeSector.
  Put32(header, 1);
  Put32(header, directorySector);
  Put32(header, 0);
  Put32(header, 4096);
  Put32(header, EndOfChain);
  Put32(header, 0);
  Put32(header, EndOfChain);
  Put32(header, 0);
  Put32(header, 0);
  while (header.size() < SectorSize)
    Put32(header, FreeSector);

  Bytes fat;
  // Entry 0 marks the FAT's own sector, entries 1 to n chain the stream, and the directory's entry
  // ends a one-sector chain. With 8 stream sectors the entries are FatSector, 2, 3, 4, 5, 6, 7, 8,
  // EndOfChain, EndOfChain.
  Put32(fat, FatSector);
  for (uint32_t i = 1; i <= streamSectors; ++i)
    Put32(fat, i == streamSectors ? EndOfChain : i + 1);
  Put32(fat, EndOfChain);
  while (fat.size() < SectorSize)
    Put32(fat, FreeSector);

  // Four 128-byte entries fill the directory sector exactly. The root's child is entry 1, which is
  // the workbook stream starting at sector 1.
  Bytes directory = DirectoryEntry("Root Entry", 5, 1, EndOfChain, 0) +
                    DirectoryEntry("Workbook", 2, FreeSector, 1, uint32_t(stream.size())) +
                    DirectoryEntry("", 0, FreeSector, 0, 0) + DirectoryEntry("", 0, FreeSector, 0, 0);

  std::ofstream out(path, std::ios::binary);
  out << header << fat << stream << directory;
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}
