/*
 * Writes uncompressed zip archives, and a minimal OpenDocument spreadsheet on top of them.
 * WriteZip appends each part's local header and data to the file while building that part's
 * central-directory entry alongside. It then appends the directory and the end record. WriteOds
 * only assembles content.xml and passes it to WriteZip, with the mimetype part first.
 */
#include "tests/spreadsheet/ZipFixture.h"

#include <cstdint>
#include <fstream>

#include <zlib.h>

namespace {

// Writes little-endian and keeps only the low bytes: Put(out, 0x1234, 2) appends 34 12.
void Put(std::string& out, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
  std::string file;
  std::string directory;
  for (const auto& [name, bytes] : parts) {
    const uint32_t crc = uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    // Taken before the local header is written, because the central entry must point at that
    // header.
    const size_t offset = file.size();
    // The local header, then its entry in the central directory: stored,
    // with the sizes and the checksum up front.
    for (std::string* out : {&file, &directory}) {
      // The central entry has one extra field at the front and five more before the name. The rest
      // matches the local header: method 0, and both sizes equal to the data's size.
      const bool central = out == &directory;
      Put(*out, central ? 0x02014b50 : 0x04034b50, 4);
      if (central)
        Put(*out, 20, 2);
      Put(*out, 20, 2);
      Put(*out, 0, 2);
      Put(*out, 0, 2);
      Put(*out, 0, 4);
      Put(*out, crc, 4);
      Put(*out, bytes.size(), 4);
      Put(*out, bytes.size(), 4);
      Put(*out, name.size(), 2);
      Put(*out, 0, 2);
      if (central) {
        Put(*out, 0, 2);
        Put(*out, 0, 2);
        Put(*out, 0, 2);
        Put(*out, 0, 4);
        Put(*out, offset, 4);
      }
      *out += name;
    }
    file += bytes;
  }
  const size_t start = file.size();
  file += directory;
  // The end record gives the entry count twice, then the directory's size and where it starts.
  Put(file, 0x06054b50, 4);
  Put(file, 0, 4);
  Put(file, parts.size(), 2);
  Put(file, parts.size(), 2);
  Put(file, directory.size(), 4);
  Put(file, start, 4);
  Put(file, 0, 2);
  std::ofstream(path, std::ios::binary) << file;
}

void WriteOds(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& tables)
{
  std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";
  for (const auto& [name, rows] : tables)
    content += "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
  content += "</office:spreadsheet></office:body></office:document-content>";
  // mimetype comes first and is stored uncompressed, as ODF readers look for it at the start of
  // the archive.
  WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}
