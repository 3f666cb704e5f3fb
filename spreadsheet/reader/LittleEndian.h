#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

// Numbers in the little-endian order of .xls files; reading past the bytes
// throws std::runtime_error, as damaged data does.
inline uint16_t Get16(std::string_view bytes, size_t at)
{
  if (at > bytes.size() || bytes.size() - at < 2)
    throw std::runtime_error("damaged workbook");
  return uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline uint32_t Get32(std::string_view bytes, size_t at)
{
  return uint32_t(Get16(bytes, at)) | uint32_t(Get16(bytes, at + 2)) << 16;
}
