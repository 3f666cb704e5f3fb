/*
 * ASCII-only text helpers: Upper changes only 'a' to 'z', so every other byte, including those of
 * UTF-8 sequences, stays as it is and compares exactly.
 */
#include "platform/rtl/Text.h"

#include <algorithm>

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}

bool SameText(std::string_view a, std::string_view b)
{
  // Sizes are compared first, because std::equal with three iterators reads b only as far as a's
  // length.
  return a.size() == b.size()
         && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

std::string_view Trim(std::string_view s)
{
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

std::string UpperCase(std::string_view s)
{
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}
