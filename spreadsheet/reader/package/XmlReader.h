#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An element's attributes by their local names (the part after a
// namespace prefix), their values with the entities replaced.
class XmlAttributes {
public:
  // The value, or empty when there is none.
  std::string_view Get(std::string_view name) const;
  bool Has(std::string_view name) const;

  // For the reader, which fills them tag by tag.
  void Clear() { FList.clear(); }
  void Add(std::string_view name, std::string_view value) { FList.push_back({name, value}); }
  void SetValue(size_t index, std::string_view value) { FList[index].Value = value; }

private:
  struct Attribute {
    std::string_view Name;
    std::string_view Value;
  };
  std::vector<Attribute> FList;
};

// What an XML part holds, told as it is read: elements by their local
// names, and text where the handler wants it.
class XmlHandler {
public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void End(std::string_view name) = 0;
  // Text with its entities replaced, in pieces, while WantText holds.
  virtual void Text(std::string_view) {}

  bool WantText = false;
};

// Reads XML from a source of bytes in one pass, a block at a time, so that
// a part of any size takes little memory; only the handler keeps what it
// needs. Throws std::runtime_error for XML that breaks off or is not well
// formed where it matters: a tag that never ends, an unknown entity, or a
// document type declaration, which these formats never have and which
// alone could make entities expand.
class XmlReader {
public:
  // Gives up to size bytes into out, 0 at the end.
  using Source = std::function<size_t(char* out, size_t size)>;

  static void Read(const Source& source, XmlHandler& handler);
};
