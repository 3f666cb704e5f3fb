/*
 * Reads a whole file in binary mode; failing to open or read it throws.
 */
#include "spreadsheet/FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string FileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file fails here too, since inserting a buffer that yields no characters sets failbit.
  if (!in || !(bytes << in.rdbuf()))
    throw std::runtime_error("not readable");
  return std::move(bytes).str();
}
