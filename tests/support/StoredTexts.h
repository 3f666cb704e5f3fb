#pragma once

#include <string>
#include <vector>

// Stored REG_SZ values that a window shows and writes back without an edit,
// with the bytes they must have afterwards: the bytes they had, but for the
// text after a NUL, which a read never gives.
struct TStoredText {
  const char* Case;
  std::string Before;
  std::string After;
};

inline const std::vector<TStoredText>& StoredTexts()
{
  using namespace std::string_literals;
  static const std::vector<TStoredText> texts = {
      {"lone LF", "one\ntwo\0"s, "one\ntwo\0"s},
      {"lone CR", "one\rtwo\0"s, "one\rtwo\0"s},
      {"CR LF", "one\r\ntwo\r\n\0"s, "one\r\ntwo\r\n\0"s},
      {"no-break space", "a\xC2\xA0" "b\0"s, "a\xC2\xA0" "b\0"s},
      {"line separator", "a\xE2\x80\xA8" "b\0"s, "a\xE2\x80\xA8" "b\0"s},
      {"byte 0xFF", "C:\\data\\\xFF.xls\0"s, "C:\\data\\\xFF.xls\0"s},
      {"Big5 pair", "\xA4\xA4\xA4\xE5\0"s, "\xA4\xA4\xA4\xE5\0"s},
      {"empty", "\0"s, "\0"s},
      {"text after a NUL", "shown\0hidden\0"s, "shown\0"s},
  };
  return texts;
}
