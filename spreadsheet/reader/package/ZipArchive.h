#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/posix/UniqueFd.h"
#include "spreadsheet/reader/ReadProgress.h"

// The parts of a zip package (.xlsx, .ods), read from the file as they are
// needed, a block at a time: a part of any size takes a few hundred
// kilobytes while it is read. Throws std::runtime_error when the package is
// damaged: a part that lies outside the file, inflates to another size
// than it claims, or fails its checksum; and std::length_error when its
// parts inflate to far more than a workbook's XML of the file's size
// (a zip bomb), before the reading of them takes long.
class ZipArchive {
public:
  // Reports the share of the file read so far as the parts' bytes.
  ZipArchive(const std::string& path, ReadProgress progress);
  ~ZipArchive();

  bool Has(std::string_view name) const { return FEntries.contains(std::string(name)); }

  // One part's bytes as a stream; the archive outlives it.
  class Part {
  public:
    ~Part();
    // Up to size bytes into out; 0 at the part's end.
    size_t Read(char* out, size_t size);

  private:
    friend class ZipArchive;
    struct State;
    explicit Part(std::unique_ptr<State> state);
    std::unique_ptr<State> FState;
  };

  // Throws std::runtime_error when there is no such part.
  Part Open(std::string_view name) const;
  // A small part whole, at most `most` bytes of it.
  std::string Small(std::string_view name, size_t most) const;

private:
  struct Entry {
    uint64_t Header;
    uint64_t Packed;
    uint64_t Size;
    uint32_t Crc;
    uint16_t Method;
  };

  // size bytes at offset; throws when the file ends before.
  void ReadAt(uint64_t offset, char* out, size_t size) const;
  // Counts the bytes of parts read from the file and inflated from them.
  void Progressed(uint64_t packed, uint64_t inflated) const;

  UniqueFd FFile;
  uint64_t FSize = 0;
  std::unordered_map<std::string, Entry> FEntries;
  ReadProgress FProgress;
  mutable uint64_t FRead = 0;
  mutable uint64_t FInflated = 0;
};
