#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An OLE DB connection string taken apart: pairs key=value joined by ';'.
// Keys compare without regard to case; blanks around keys and unquoted
// values are dropped; a value may be quoted with "..." or '...', the quote
// doubled inside, and then holds ';' and '=' as they are. Of a repeated key
// the last value wins, except "Provider", where the first wins. Empty parts
// (";;", a trailing ';') are skipped.
class TConnectionString {
public:
  // Throws Exception for a malformed string: a part without '=' or without a
  // key, a quote without its closing quote, text after a closing quote. The
  // message names the part by its number and never quotes the text, since
  // any part may be a piece of a password.
  static TConnectionString Parse(std::string_view text);

  bool Has(std::string_view key) const;
  // The value of the key; empty when the string does not name it.
  std::string Value(std::string_view key) const;

private:
  void Add(std::string key, std::string value);

  std::vector<std::pair<std::string, std::string>> FPairs;
};
