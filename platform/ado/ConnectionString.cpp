/*
 * Splits a connection string into key and value pairs in one left-to-right pass with a single
 * cursor, numbering each non-empty part so errors can name it without quoting its text. Add files
 * each pair with case-blind key matching; Has and Value look keys up the same way.
 */
#include "platform/ado/ConnectionString.h"

#include <algorithm>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Every parse error goes through here; the message carries only the part number and the reason.
[[noreturn]] void Malformed(int part, const char* why)
{
  throw Exception("The connection string is malformed: part " + std::to_string(part) + " " + why);
}
}

TConnectionString TConnectionString::Parse(std::string_view text)
{
  TConnectionString result;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (pos < n && IsBlank(text[pos]))
      ++pos;
  };
  int part = 0;
  for (;;) {
    skipBlanks();
    if (pos >= n)
      break;
    // Empty parts are not numbered: in ";;Data Source=x" the pair is part 1.
    if (text[pos] == ';') {
      ++pos;
      continue;
    }
    ++part;
    // The key ends at the first '='; a ';' reached first means the part has no '=', as with "abc"
    // in "abc;x=1".
    std::size_t eq = text.find_first_of("=;", pos);
    if (eq == std::string_view::npos || text[eq] == ';')
      Malformed(part, "has no \"=\"");
    std::string key(Trim(text.substr(pos, eq - pos)));
    if (key.empty())
      Malformed(part, "has no key before \"=\"");
    pos = eq + 1;
    skipBlanks();
    std::string value;
    // A quoted value runs to the matching quote, so ';' and '=' inside it stay in the value.
    if (pos < n && (text[pos] == '"' || text[pos] == '\'')) {
      const char quote = text[pos++];
      for (;;) {
        if (pos >= n)
          Malformed(part, "has a quoted value without its closing quote");
        if (text[pos] == quote) {
          // A doubled quote stands for one: 'it''s' gives it's.
          if (pos + 1 < n && text[pos + 1] == quote) {
            value += quote;
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        value += text[pos++];
      }
      skipBlanks();
      // After the closing quote only blanks may come before the next ';' or the end.
      if (pos < n && text[pos] != ';')
        Malformed(part, "has text after the closing quote of its value");
    } else {
      // find gives npos when no ';' follows, which min turns into the text's end.
      std::size_t end = std::min(text.find(';', pos), n);
      value = std::string(Trim(text.substr(pos, end - pos)));
      pos = end;
    }
    result.Add(std::move(key), std::move(value));
  }
  return result;
}

void TConnectionString::Add(std::string key, std::string value)
{
  // Keys match without case and the first spelling is kept: "User ID=a;user id=b" holds key "User
  // ID" with value b, while "Provider=A;Provider=B" keeps A.
  auto it = std::find_if(FPairs.begin(), FPairs.end(), [&](const auto& p) { return SameText(p.first, key); });
  if (it == FPairs.end())
    FPairs.emplace_back(std::move(key), std::move(value));
  else if (!SameText(key, "Provider"))
    it->second = std::move(value);
}

bool TConnectionString::Has(std::string_view key) const
{
  return std::any_of(FPairs.begin(), FPairs.end(), [&](const auto& p) { return SameText(p.first, key); });
}

std::string TConnectionString::Value(std::string_view key) const
{
  for (const auto& [k, v] : FPairs)
    if (SameText(k, key))
      return v;
  // An absent key yields an empty string, the same as a key given an empty value.
  return {};
}
