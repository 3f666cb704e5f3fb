#pragma once

#include <cstdint>
#include <string>

// Appends a character in UTF-8; one that no text may hold (a surrogate, or
// past U+10FFFF) becomes the replacement character.
inline void AppendUtf8(std::string& text, uint32_t c)
{
  if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
    c = 0xFFFD;
  if (c < 0x80) {
    text += char(c);
  } else if (c < 0x800) {
    text += char(0xC0 | c >> 6);
    text += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += char(0xE0 | c >> 12);
    text += char(0x80 | (c >> 6 & 0x3F));
    text += char(0x80 | (c & 0x3F));
  } else {
    text += char(0xF0 | c >> 18);
    text += char(0x80 | (c >> 12 & 0x3F));
    text += char(0x80 | (c >> 6 & 0x3F));
    text += char(0x80 | (c & 0x3F));
  }
}
