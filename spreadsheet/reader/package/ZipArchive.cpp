/*
 * Opens a zip package by reading its end record and central directory once into a map of entries
 * by name, then streams parts on demand. Open checks a part's local header and builds a
 * Part::State, which copies stored bytes directly or inflates raw deflate data block by block
 * through zlib, checking size and CRC-32 when the part ends. All file reads go through ReadAt,
 * which keeps them inside the file, and every part read reports through Progressed, which also
 * throws once inflated bytes pass a limit set by the file's size.
 */
#include "spreadsheet/reader/package/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include "spreadsheet/reader/LittleEndian.h"

namespace {

constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t EntrySignature = 0x02014b50;
constexpr uint32_t HeaderSignature = 0x04034b50;
constexpr size_t EndSize = 22;
constexpr size_t EntrySize = 46;
constexpr size_t HeaderSize = 30;
constexpr size_t LongestComment = 0xFFFF;
constexpr uint16_t Stored = 0;
constexpr uint16_t Deflated = 8;
constexpr size_t Block = 1 << 16;
// Workbook XML packs to a tenth or a twentieth of its size; a hundred and
// more times the file, besides a few megabytes, is no workbook.
constexpr uint64_t InflatedPerPacked = 128;
// Example: a 1 MiB file may inflate to 16 MiB plus 128 MiB, 144 MiB in all over its parts, before
// length_error.
constexpr uint64_t InflatedBesides = uint64_t(16) << 20;

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged zip package");
}

} // namespace

struct ZipArchive::Part::State {
  const ZipArchive* Archive;
  Entry Where;
  uint64_t Data;
  // Taken counts packed bytes read from the file and Given the bytes handed out; for a stored part
  // both advance together.
  uint64_t Taken = 0;
  uint64_t Given = 0;
  uLong Crc = crc32(0, nullptr, 0);
  bool Ended = false;
  std::vector<char> In = std::vector<char>(Block);
  z_stream Zip{};

  ~State()
  {
    if (Where.Method == Deflated)
      inflateEnd(&Zip);
  }

  // The next block of the part's packed bytes, or none at its end.
  size_t Refill()
  {
    // At most one block, fewer at the part's packed end, and 0 once all packed bytes are taken.
    const size_t n = size_t(std::min<uint64_t>(In.size(), Where.Packed - Taken));
    Archive->ReadAt(Data + Taken, In.data(), n);
    Taken += n;
    return n;
  }

  size_t Read(char* out, size_t size)
  {
    if (Ended || size == 0)
      return 0;
    // Progressed is told only the packed bytes this call read.
    const uint64_t taken = Taken;
    size_t n = 0;
    if (Where.Method == Stored) {
      n = size_t(std::min<uint64_t>(size, Where.Size - Given));
      Archive->ReadAt(Data + Given, out, n);
      Taken += n;
    } else {
      Zip.next_out = reinterpret_cast<Bytef*>(out);
      // avail_out is a uInt, so one call inflates at most 1 GiB however large size is.
      Zip.avail_out = uInt(std::min<size_t>(size, 1u << 30));
      while (Zip.avail_out > 0 && !Ended) {
        if (Zip.avail_in == 0) {
          Zip.avail_in = uInt(Refill());
          Zip.next_in = reinterpret_cast<Bytef*>(In.data());
        }
        const int status = inflate(&Zip, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
          Ended = true;
        else if (status != Z_OK || (Zip.avail_in == 0 && Taken == Where.Packed && Zip.avail_out > 0))
          Damaged();
      }
      n = size_t(reinterpret_cast<char*>(Zip.next_out) - out);
    }
    // A part inflating past its claimed size is refused before those bytes are counted.
    if (n > Where.Size - Given)
      Damaged();
    Archive->Progressed(Taken - taken, n);
    Given += n;
    Crc = crc32_z(Crc, reinterpret_cast<const Bytef*>(out), n);
    // Example: a deflate stream that ends after 900 bytes of a 1000-byte entry fails the size
    // check here.
    Ended = Ended || Given == Where.Size;
    if (Ended && (Given != Where.Size || Crc != Where.Crc))
      Damaged();
    return n;
  }
};

ZipArchive::Part::Part(std::unique_ptr<State> state) : FState(std::move(state)) {}

ZipArchive::Part::~Part() = default;

size_t ZipArchive::Part::Read(char* out, size_t size)
{
  return FState->Read(out, size);
}

ZipArchive::ZipArchive(const std::string& path, ReadProgress progress)
    : FFile(open(path.c_str(), O_RDONLY | O_CLOEXEC)), FProgress(std::move(progress))
{
  struct stat status{};
  if (!FFile || fstat(FFile.Get(), &status) != 0)
    throw std::runtime_error("not readable");
  FSize = uint64_t(status.st_size);
  if (FSize < EndSize)
    Damaged();
  // The directory's end record closes the file, before a comment of at most
  // 64 KiB.
  std::string tail(size_t(std::min<uint64_t>(FSize, EndSize + LongestComment)), '\0');
  ReadAt(FSize - tail.size(), tail.data(), tail.size());
  // The search goes backwards from the last place a record can start; with no comment the first
  // test, at tail.size() - 22, finds it.
  size_t end = tail.size() - EndSize + 1;
  do {
    if (end-- == 0)
      Damaged();
  } while (Get32(tail, end) != EndSignature);
  const size_t count = Get16(tail, end + 10);
  const uint64_t directorySize = Get32(tail, end + 12);
  const uint64_t directoryAt = Get32(tail, end + 16);
  // Larger packages (zip64) mark these with all bits set: none of ours is.
  if (directoryAt > FSize || directorySize > FSize - directoryAt)
    Damaged();
  std::string directory(size_t(directorySize), '\0');
  ReadAt(directoryAt, directory.data(), directory.size());
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    if (Get32(directory, at) != EntrySignature)
      Damaged();
    // From the directory entry: local header offset, packed size, size, CRC-32 and method.
    const Entry entry{Get32(directory, at + 42), Get32(directory, at + 20), Get32(directory, at + 24),
                      Get32(directory, at + 16), Get16(directory, at + 10)};
    const size_t nameSize = Get16(directory, at + 28);
    const size_t rest = nameSize + Get16(directory, at + 30) + Get16(directory, at + 32);
    // The name, extra field and comment must fit in what is left of the directory.
    if (directory.size() - at - EntrySize < rest)
      Damaged();
    // emplace keeps the first entry of a repeated name.
    FEntries.emplace(directory.substr(at + EntrySize, nameSize), entry);
    at += EntrySize + rest;
  }
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::ReadAt(uint64_t offset, char* out, size_t size) const
{
  // Written as subtractions so that offset plus size cannot overflow.
  if (offset > FSize || size > FSize - offset)
    Damaged();
  while (size > 0) {
    const ssize_t n = pread(FFile.Get(), out, size, off_t(offset));
    // Interrupted reads are retried; an error or a read of nothing, where the file is shorter than
    // checked, is refused.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      Damaged();
    out += n;
    offset += uint64_t(n);
    size -= size_t(n);
  }
}

void ZipArchive::Progressed(uint64_t packed, uint64_t inflated) const
{
  FInflated += inflated;
  if (FInflated > InflatedBesides + InflatedPerPacked * FSize)
    throw std::length_error("a package that inflates past any workbook of its size");
  FRead += packed;
  // Progress is reported only when packed bytes were read, and capped at 1.
  if (FProgress && packed > 0)
    FProgress(std::min(1.0, double(FRead) / double(FSize)));
}

ZipArchive::Part ZipArchive::Open(std::string_view name) const
{
  const auto found = FEntries.find(std::string(name));
  if (found == FEntries.end())
    throw std::runtime_error("no such part");
  const Entry& entry = found->second;
  if (entry.Method != Stored && entry.Method != Deflated)
    Damaged();
  char header[HeaderSize];
  ReadAt(entry.Header, header, HeaderSize);
  const std::string_view fields(header, HeaderSize);
  if (Get32(fields, 0) != HeaderSignature)
    Damaged();
  auto state = std::make_unique<Part::State>();
  state->Archive = this;
  state->Where = entry;
  // The data follows the local header's name and extra field, whose lengths may differ from those
  // in the directory.
  state->Data = entry.Header + HeaderSize + Get16(fields, 26) + Get16(fields, 28);
  if (state->Data > FSize || entry.Packed > FSize - state->Data || (entry.Method == Stored && entry.Packed != entry.Size))
    Damaged();
  // Negative window bits make zlib read raw deflate data, without the zlib header that zip entries
  // lack.
  if (entry.Method == Deflated && inflateInit2(&state->Zip, -MAX_WBITS) != Z_OK)
    throw std::bad_alloc();
  return Part(std::move(state));
}

std::string ZipArchive::Small(std::string_view name, size_t most) const
{
  Part part = Open(name);
  std::string bytes(most, '\0');
  size_t size = 0;
  // Reads until `most` bytes are in or the part ends; the rest of a longer part is left unread.
  for (size_t n; size < most && (n = part.Read(bytes.data() + size, most - size)) > 0;)
    size += n;
  bytes.resize(size);
  return bytes;
}
