#include "spreadsheet/reader/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

std::string FileBytes(const std::string& path)
{
  // Read at its known size, so that the file is held once, not grown into.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in)
    throw std::runtime_error("not readable");
  std::string bytes(size, '\0');
  in.read(bytes.data(), std::streamsize(size));
  bytes.resize(size_t(in.gcount()));
  return bytes;
}
