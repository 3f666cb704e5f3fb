#include "spreadsheet/reader/WorkbookFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "spreadsheet/reader/CsvSheet.h"
#include "spreadsheet/reader/FileBytes.h"
#include "spreadsheet/reader/orcus/OrcusBook.h"
#include "spreadsheet/reader/xls/XlsBook.h"

namespace {

constexpr std::string_view CompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view ZipMagic("PK\x03\x04", 4);

std::string Start(const std::string& path, size_t size)
{
  std::ifstream in(path, std::ios::binary);
  std::string start(size, '\0');
  in.read(start.data(), std::streamsize(size));
  start.resize(size_t(in.gcount()));
  return start;
}

std::string Suffix(const std::string& path)
{
  std::string suffix = std::filesystem::path(path).extension().string();
  for (char& c : suffix)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return suffix;
}

} // namespace

namespace {

std::vector<Sheet> ReadByContent(const std::string& path, const ReadProgress& progress)
{
  const std::string start = Start(path, CompoundMagic.size());
  if (start.starts_with(CompoundMagic))
    return ReadXls(path);
  if (start.starts_with(ZipMagic))
    return Suffix(path) == ".ods" ? ReadOds(path) : ReadXlsx(path);
  if (Suffix(path) != ".csv")
    throw std::runtime_error("not a workbook");
  return {Sheet{std::filesystem::path(path).stem().string(), ParseCsv(FileBytes(path), progress)}};
}

} // namespace

std::vector<Sheet> ReadWorkbookFile(const std::string& path, const ReadProgress& progress)
{
  progress(0);
  std::vector<Sheet> sheets = ReadByContent(path, progress);
  progress(1);
  return sheets;
}
