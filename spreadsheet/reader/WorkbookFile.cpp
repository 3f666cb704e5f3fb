/*
 * Picks a reader by the file's first bytes, not by its name. The compound-document magic goes to
 * the .xls reader, the zip magic to the package readers, and any other text without zero bytes to
 * the CSV parser, with the file's stem as the sheet name. Package damage becomes a runtime_error.
 * length_error and bad_alloc pass through unchanged, so the caller can tell a file too large to
 * read from one that is no workbook.
 */
#include "spreadsheet/reader/WorkbookFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "spreadsheet/reader/CsvSheet.h"
#include "spreadsheet/reader/FileBytes.h"
#include "spreadsheet/reader/package/OdsBook.h"
#include "spreadsheet/reader/package/XlsxBook.h"
#include "spreadsheet/reader/xls/XlsBook.h"

namespace {

constexpr std::string_view CompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view ZipMagic("PK\x03\x04", 4);
constexpr std::string_view OdsType = "application/vnd.oasis.opendocument.spreadsheet";

std::string Start(const std::string& path, size_t size)
{
  std::ifstream in(path, std::ios::binary);
  // Reads up to size bytes; a shorter or unreadable file gives fewer, possibly none.
  std::string start(size, '\0');
  in.read(start.data(), std::streamsize(size));
  start.resize(size_t(in.gcount()));
  return start;
}

[[noreturn]] void NotAWorkbook()
{
  throw std::runtime_error("not a workbook that can be read");
}

std::vector<Sheet> ReadPackage(const std::string& path, const ReadProgress& progress)
{
  try {
    const ZipArchive archive(path, progress);
    // The type part holds the type alone; a template's type goes on.
    if (archive.Has("mimetype") && archive.Small("mimetype", OdsType.size() + 16).starts_with(OdsType))
      return ReadOds(archive);
    if (archive.Has("[Content_Types].xml"))
      return ReadXlsx(archive);
  } catch (const std::length_error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // Whatever the package's damage, the user learns that the file cannot
    // be read.
  }
  // A package with neither an .ods type nor "[Content_Types].xml", or one that threw, ends up
  // here.
  NotAWorkbook();
}

std::vector<Sheet> ReadByContent(const std::string& path, const ReadProgress& progress)
{
  // A zero byte in the first 4096 bytes marks data that is not comma-separated text.
  const std::string start = Start(path, 4096);
  if (start.starts_with(CompoundMagic))
    return ReadXls(path, progress);
  if (start.starts_with(ZipMagic))
    return ReadPackage(path, progress);
  if (start.find('\0') != std::string::npos)
    NotAWorkbook();
  return {Sheet{std::filesystem::path(path).stem().string(), ParseCsv(FileBytes(path), progress)}};
}

} // namespace

std::vector<Sheet> ReadWorkbookFile(const std::string& path, const ReadProgress& progress)
{
  // The start and end reports bracket the format's own reports, so the caller always sees 0 and 1.
  progress(0);
  std::vector<Sheet> sheets = ReadByContent(path, progress);
  progress(1);
  return sheets;
}
