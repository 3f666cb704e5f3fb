/*
 * Keeps the lines of a list as a vector of string-and-pointer pairs, and every indexed read or
 * write goes through Checked, which raises Exception for an index outside 0..Count()-1. Text joins
 * the lines with CR LF, and SetText splits such a text back into the same lines, as long as no
 * line itself holds a CR or LF.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exception.h"

RTL_CLASS_IMPL(TStringList, TPersistent)

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, TObject* AObject)
{
  FItems.push_back({s, AObject});
  // The new item is always last, so its index is Count() - 1: the first Add gives 0.
  return Count() - 1;
}

std::size_t TStringList::Checked(int index) const
{
  // A negative index is caught here, before the cast below, where -1 would become a huge unsigned
  // value.
  if (index < 0 || index >= Count())
    throw Exception(FormatMessage("List index out of bounds (%s)", {std::to_string(index)}));
  return static_cast<std::size_t>(index);
}

const std::string& TStringList::Strings(int index) const { return FItems[Checked(index)].String; }

void TStringList::SetStrings(int index, const std::string& s) { FItems[Checked(index)].String = s; }

TObject* TStringList::Objects(int index) const { return FItems[Checked(index)].Object; }

std::string TStringList::Text() const
{
  std::string out;
  for (const TItem& item : FItems)
    out += item.String + "\r\n";
  return out;
}

void TStringList::SetText(const std::string& text)
{
  FItems.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      Add(text.substr(start));
      break;
    }
    Add(text.substr(start, end - start));
    start = end + 1;
    // A CR followed directly by LF counts as one break, while a lone CR or LF ends a line by
    // itself, so "a\n\nb" gives "a", "", "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n')
      ++start;
  }
}
