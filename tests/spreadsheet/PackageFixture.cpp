/*
 * Builds zip packages byte by byte for the spreadsheet tests, along with the smallest .xlsx and
 * .ods parts to put in them. WritePackage walks the parts once. For each part it appends the local
 * header, the name and the bytes to the file, and it builds the matching central directory entry
 * in a second string. The directory and the end record follow the last part. Both headers are cut
 * from one block of shared fields, so they cannot disagree. XlsxParts and OdsParts only return
 * name and bytes pairs, which a test may change before packing.
 */
#include "tests/spreadsheet/PackageFixture.h"

#include <cstdint>
#include <fstream>

#include <zlib.h>

namespace {

// Appends the low bytes of value, least significant first: Put(out, 0x0102, 2) appends 0x02 and
// then 0x01.
void Put(std::string& out, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out += char(value >> (8 * i) & 0xFF);
}

// Raw deflate, as zip packages hold it.
std::string Deflated(const std::string& bytes)
{
  z_stream zip{};
  // A negative window bits value asks for raw deflate, with no zlib header and no check value.
  deflateInit2(&zip, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // The buffer is sized by deflateBound, so the single Z_FINISH call below can finish the stream;
  // afterwards it is cut to what deflate wrote.
  std::string packed(deflateBound(&zip, uLong(bytes.size())), '\0');
  zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zip.avail_in = uInt(bytes.size());
  zip.next_out = reinterpret_cast<Bytef*>(packed.data());
  zip.avail_out = uInt(packed.size());
  deflate(&zip, Z_FINISH);
  packed.resize(zip.total_out);
  deflateEnd(&zip);
  return packed;
}

} // namespace

void WritePackage(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts,
                  bool deflated)
{
  std::string file;
  std::string directory;
  for (const auto& [name, bytes] : parts) {
    // The CRC is taken over the unpacked bytes, whichever method is used.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    const std::string packed = deflated ? Deflated(bytes) : bytes;
    std::string common;
    Put(common, 20, 2);              // version needed
    Put(common, 0, 2);               // flags
    Put(common, deflated ? 8 : 0, 2); // deflated or stored
    Put(common, 0, 4);               // time and date
    Put(common, crc, 4);
    Put(common, packed.size(), 4);
    Put(common, bytes.size(), 4);
    Put(common, name.size(), 2);
    Put(common, 0, 2); // extra field
    Put(directory, 0x02014b50, 4);
    Put(directory, 20, 2); // version made by
    directory += common;
    directory.append(10, '\0'); // comment, disk, attributes
    // This is the offset of this part's local header: the file's size just before the header is
    // appended.
    Put(directory, file.size(), 4);
    directory += name;
    Put(file, 0x04034b50, 4);
    file += common;
    file += name;
    file += packed;
  }
  const size_t directoryAt = file.size();
  file += directory;
  // The end record holds the disk numbers, the entry count on this disk and in all, the
  // directory's size and offset, and an empty comment.
  Put(file, 0x06054b50, 4);
  Put(file, 0, 4);
  Put(file, parts.size(), 2);
  Put(file, parts.size(), 2);
  Put(file, directory.size(), 4);
  Put(file, directoryAt, 4);
  Put(file, 0, 2);
  std::ofstream(path, std::ios::binary) << file;
}

std::vector<std::pair<std::string, std::string>> XlsxParts(const std::vector<std::pair<std::string, std::string>>& sheets)
{
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string list;
  std::string relationships;
  std::vector<std::pair<std::string, std::string>> parts{
      {"[Content_Types].xml", xml + "<Types/>"},
      {"_rels/.rels", xml + "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                            "</Relationships>"}};
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relationships += "<Relationship Id=\"rId" + n + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                     "2006/relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                       xml + "<worksheet><sheetData>" + sheets[i].second + "</sheetData></worksheet>");
  }
  parts.emplace_back("xl/workbook.xml", xml + "<workbook xmlns:r=\"r\"><sheets>" + list + "</sheets></workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels", xml + "<Relationships>" + relationships + "</Relationships>");
  return parts;
}

std::vector<std::pair<std::string, std::string>> OdsParts(const std::string& tables)
{
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"content.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content><office:body>"
                          "<office:spreadsheet>" + tables + "</office:spreadsheet></office:body>"
                          "</office:document-content>"}};
}
