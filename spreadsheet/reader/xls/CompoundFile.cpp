/*
 * Reads one stream out of a compound document held whole in memory. The Document constructor
 * checks the header, gathers the allocation table from the sectors that the header and its chain
 * of further table sectors list, then loads the directory, the mini stream and its table. Stream
 * finds a stream entry by name, ignoring case for ASCII, and follows its chain through the mini
 * table in 64-byte mini sectors or through the main table in whole sectors, cut to the entry's
 * size.
 */
#include "spreadsheet/reader/xls/CompoundFile.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "spreadsheet/reader/LittleEndian.h"

namespace {

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr size_t HeaderSize = 512;
constexpr size_t EntrySize = 128;

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged compound document");
}

class Document {
public:
  explicit Document(std::string_view file) : FFile(file)
  {
    if (file.size() < HeaderSize || file.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
      Damaged();
    const unsigned shift = Get16(file, 0x1E);
    const unsigned miniShift = Get16(file, 0x20);
    // Only 512- or 4096-byte sectors (shifts 9 and 12) and 64-byte mini sectors are accepted.
    if ((shift != 9 && shift != 12) || miniShift != 6)
      Damaged();
    FSector = size_t(1) << shift;
    // Rounded up so that a last partial sector counts: 1000 bytes after the header with 512-byte
    // sectors make 2.
    FSectors = (file.size() - HeaderSize + FSector - 1) / FSector;
    FMiniCutoff = Get32(file, 0x38);
    // The sectors of the allocation table: 109 in the header, the rest in a
    // chain of further sectors, each ending with the next one's number.
    std::vector<uint32_t> fatSectors;
    const uint32_t fatCount = Get32(file, 0x2C);
    // More table sectors than the file has sectors are refused before any is gathered.
    if (fatCount > FSectors)
      Damaged();
    for (size_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
      fatSectors.push_back(Get32(file, 0x4C + 4 * i));
    uint32_t next = Get32(file, 0x44);
    for (size_t hops = 0; fatSectors.size() < fatCount; ++hops) {
      // A chain of table sectors that goes on for more hops than the file has sectors must loop,
      // and is refused.
      if (hops > FSectors)
        Damaged();
      const size_t at = Offset(next);
      // Each further sector holds FSector / 4 - 1 table sector numbers, 127 with 512-byte sectors,
      // then the next one's number.
      for (size_t i = 0; i + 1 < FSector / 4 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Get32(file, at + 4 * i));
      next = Get32(file, at + FSector - 4);
    }
    for (uint32_t sector : fatSectors) {
      const size_t at = Offset(sector);
      for (size_t i = 0; i < FSector / 4; ++i)
        FFat.push_back(Get32(file, at + 4 * i));
    }
    FDirectory = FatChain(Get32(file, 0x30));
    for (size_t at = 0; at + EntrySize <= FDirectory.size(); at += EntrySize) {
      const uint16_t nameSize = Get16(FDirectory, at + 64);
      // A name's size counts its UTF-16 bytes with the terminator: at most 64, and even.
      if (nameSize > 64 || nameSize % 2)
        Damaged();
    }
    const std::string miniFat = FatChain(Get32(file, 0x3C));
    for (size_t at = 0; at + 4 <= miniFat.size(); at += 4)
      FMiniFat.push_back(Get32(miniFat, at));
    if (FDirectory.size() < EntrySize)
      Damaged();
    // The first entry, the root, holds the start of the mini stream.
    FMiniStream = FatChain(Get32(FDirectory, 116));
  }

  std::string Stream(std::u16string_view name) const
  {
    for (size_t at = 0; at + EntrySize <= FDirectory.size(); at += EntrySize) {
      const uint16_t nameSize = Get16(FDirectory, at + 64);
      const uint8_t type = uint8_t(FDirectory[at + 66]);
      // Only stream entries (type 2) whose name size, terminator included, matches: 8 characters
      // need 18.
      if (type != 2 || nameSize != (name.size() + 1) * 2)
        continue;
      bool same = true;
      for (size_t i = 0; i < name.size() && same; ++i) {
        const char16_t c = char16_t(Get16(FDirectory, at + 2 * i));
        same = (c < 128 ? char16_t(std::tolower(c)) : c) == (name[i] < 128 ? char16_t(std::tolower(name[i])) : name[i]);
      }
      if (!same)
        continue;
      const uint32_t start = Get32(FDirectory, at + 116);
      const uint32_t size = Get32(FDirectory, at + 120);
      // Streams below the cutoff live in the mini stream, those at or above it in whole sectors.
      std::string stream =
          size < FMiniCutoff
              ? Chain(FMiniFat, FMiniStream.size() / 64, start, [&](uint32_t s) {
                  if (size_t(s) * 64 >= FMiniStream.size())
                    Damaged();
                  return std::string_view(FMiniStream).substr(size_t(s) * 64, 64);
                })
              : FatChain(start);
      // A chain shorter than the entry's size is refused, a longer one cut.
      if (stream.size() < size)
        Damaged();
      stream.resize(size);
      return stream;
    }
    Damaged();
  }

private:
  size_t Offset(uint32_t sector) const
  {
    if (sector >= FSectors)
      Damaged();
    return HeaderSize + size_t(sector) * FSector;
  }

  // Follows a chain of sectors through an allocation table, each of the
  // `sectors` there are at most once: a chain that comes back to a sector
  // has a loop in it, and is refused as soon as it does.
  template <class SectorBytes>
  static std::string Chain(const std::vector<uint32_t>& table, size_t sectors, uint32_t start, SectorBytes bytes)
  {
    std::string chain;
    // Sized by the smaller of the table and the sector count, so a number past either is refused
    // below before table is indexed.
    std::vector<bool> seen(std::min(table.size(), sectors));
    while (start != EndOfChain) {
      if (start >= seen.size() || seen[start])
        Damaged();
      seen[start] = true;
      chain += bytes(start);
      start = table[start];
    }
    return chain;
  }

  // A chain of whole sectors of the file.
  std::string FatChain(uint32_t start) const
  {
    // Offset refuses numbers past the file's last sector; that last sector may come back shorter
    // than FSector.
    return Chain(FFat, FSectors, start, [this](uint32_t s) { return FFile.substr(Offset(s), FSector); });
  }

  std::string_view FFile;
  size_t FSector = 512;
  size_t FSectors = 0;
  uint32_t FMiniCutoff = 4096;
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  std::string FDirectory;
  std::string FMiniStream;
};

} // namespace

// The document is parsed afresh for each stream asked for.
std::string ReadCompoundStream(std::string_view file, std::u16string_view name)
{
  return Document(file).Stream(name);
}
