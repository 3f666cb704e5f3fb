#pragma once

#include <string>
#include <vector>

#include "platform/rtl/MetaClass.h"
#include "platform/rtl/Object.h"

// A list of text lines, each with an object pointer beside it. The list does
// not own the objects: Clear() and the destructor leave them alone.
class TStringList : public TPersistent {
  RTL_CLASS(TStringList)

public:
  TStringList() = default;

  // Appends a line; gives its index.
  int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* AObject);
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int index) const;
  void SetStrings(int index, const std::string& s);
  TObject* Objects(int index) const;
  void Clear() { FItems.clear(); }

  // The lines, each followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of the text: a line ends at CR LF, a lone CR
  // or a lone LF; a break at the very end opens no further line, and an empty
  // text gives no lines.
  void SetText(const std::string& text);

private:
  struct TItem {
    std::string String;
    TObject* Object;
  };
  std::size_t Checked(int index) const;

  std::vector<TItem> FItems;
};
