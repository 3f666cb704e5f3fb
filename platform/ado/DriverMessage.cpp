#include "platform/ado/DriverMessage.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/rtl/Text.h"

namespace {
constexpr std::size_t None = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A value in a message ends at the message's end, at a blank or line break,
// at a separator or at a closing quote or bracket.
bool EndsValue(const std::string& text, std::size_t at)
{
  return at == text.size() || std::isspace(static_cast<unsigned char>(text[at]))
         || std::string_view(";,\"')]}>").find(text[at]) != std::string_view::npos;
}

// The ways a driver writes a value: as it stands, in braces as ODBC does, in
// double or in single quotes, the closing mark doubled inside.
std::array<std::string, 4> Spellings(const std::string& value)
{
  auto enclosed = [&value](char open, char close) {
    std::string out(1, open);
    for (char c : value) {
      out += c;
      if (c == close)
        out += c;
    }
    return out + close;
  };
  return {value, enclosed('{', '}'), enclosed('"', '"'), enclosed('\'', '\'')};
}

// The length of the password's spelling that stands at `at` as a whole
// value; 0 when none does.
std::size_t EchoAt(const std::string& text, std::size_t at, const std::string& password)
{
  const std::array<std::string, 4> spellings = Spellings(password);
  std::size_t longest = 0;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    const std::string& spelling = spellings[i];
    // As it stands, the value must end where the password does: a longer
    // value is not the password.
    if (spelling.size() > longest && text.compare(at, spelling.size(), spelling) == 0
        && (i > 0 || EndsValue(text, at + spelling.size())))
      longest = spelling.size();
  }
  return longest;
}

// Where the value starts when a key PWD or Password followed by '=' starts at
// `at`; None otherwise.
std::size_t ValueAfterKey(const std::string& text, std::size_t at)
{
  if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1])))
    return None;
  for (std::string_view key : {std::string_view("PWD"), std::string_view("Password")}) {
    if (!SameText(std::string_view(text).substr(at, key.size()), key))
      continue;
    std::size_t p = at + key.size();
    while (p < text.size() && IsBlank(text[p]))
      ++p;
    if (p == text.size() || text[p] != '=')
      continue;
    ++p;
    while (p < text.size() && IsBlank(text[p]))
      ++p;
    return p;
  }
  return None;
}

std::string WithoutEchoes(const std::string& text, const std::string& password)
{
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::size_t value = ValueAfterKey(text, at);
    std::size_t length = value == None ? 0 : EchoAt(text, value, password);
    if (length == 0)
      continue;
    out.append(text, copied, value - copied) += "***";
    copied = value + length;
    at = copied - 1;
  }
  return out.append(text, copied);
}

// Whether text[from, to) lies within an occurrence of the name.
bool WithinName(const std::string& text, std::size_t from, std::size_t to, const std::string& name)
{
  if (name.size() < to - from)
    return false;
  for (std::size_t start = to >= name.size() ? to - name.size() : 0; start <= from; ++start)
    if (text.compare(start, name.size(), name) == 0)
      return true;
  return false;
}

// Whether text[at] is an ASCII letter or digit; the message's end is none.
bool IsWordCharacter(const std::string& text, std::size_t at)
{
  return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
}

// Whether the password stands somewhere as a whole word, bounded by
// characters that are no letters or digits (or the message's ends), and not
// as a piece of the user's or the data source's name, which messages may
// show. A byte of a character beyond ASCII counts as a bound: a driver
// speaking another language may quote with such characters.
bool StandsAsWord(const std::string& text, const TLogin& login)
{
  const std::string& password = login.Password;
  for (std::size_t at = text.find(password); at != None; at = text.find(password, at + 1)) {
    const std::size_t end = at + password.size();
    const bool bounded = (at == 0 || !IsWordCharacter(text, at - 1)) && !IsWordCharacter(text, end);
    if (bounded && !WithinName(text, at, end, login.User) && !WithinName(text, at, end, login.DataSource))
      return true;
  }
  return false;
}
}

std::string ShownDiagnostic(const std::string& state, const std::string& message, const TLogin& login)
{
  const std::string head = "SQLSTATE " + state + ": ";
  if (login.Password.empty())
    return head + message;
  std::string shown = WithoutEchoes(message, login.Password);
  if (StandsAsWord(shown, login))
    return head + "the driver's message is not shown, as it repeats the password given for the data source \""
           + login.DataSource + "\"";
  return head + shown;
}
