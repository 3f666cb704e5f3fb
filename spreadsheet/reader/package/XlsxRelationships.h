#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spreadsheet/reader/package/XmlReader.h"
#include "spreadsheet/reader/package/ZipArchive.h"

// A part's relationships: targets by id, as paths inside the package.
class XlsxRelationships : public XmlHandler {
public:
  // The relationships of the part at path: _rels/<name>.rels beside it.
  XlsxRelationships(const ZipArchive& archive, const std::string& path);

  // The target of a relationship, or of the first of a type ending in
  // `type`; empty when there is none.
  std::string Target(std::string_view id) const;
  std::string TargetOfType(std::string_view type) const;

  void Start(std::string_view name, const XmlAttributes& attributes) override;
  void End(std::string_view) override {}

private:
  // A target relative to the part's folder, or from the package's root.
  std::string Resolve(std::string_view target) const;

  std::string FFolder;
  std::unordered_map<std::string, std::string> FTargets;
  std::vector<std::pair<std::string, std::string>> FTypes;
};
