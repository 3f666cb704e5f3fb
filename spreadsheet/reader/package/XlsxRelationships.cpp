/*
 * Loads the relationships of one part from the .rels file beside it and turns each target into a
 * path from the package's root. Start records every Relationship element twice: by id for Target,
 * and in document order with its type for TargetOfType, which gives the first whose type ends with
 * the asked suffix.
 */
#include "spreadsheet/reader/package/XlsxRelationships.h"

#include "spreadsheet/reader/package/PackagePart.h"

XlsxRelationships::XlsxRelationships(const ZipArchive& archive, const std::string& path)
    : FFolder(path.substr(0, path.rfind('/') + 1))
{
  // Example: "xl/workbook.xml" gives the folder "xl/" and the file "xl/_rels/workbook.xml.rels".
  const std::string rels = FFolder + "_rels/" + path.substr(FFolder.size()) + ".rels";
  ReadXmlPartIfAny(archive, rels, *this);
}

std::string XlsxRelationships::Target(std::string_view id) const
{
  const auto found = FTargets.find(std::string(id));
  return found == FTargets.end() ? std::string() : found->second;
}

std::string XlsxRelationships::TargetOfType(std::string_view type) const
{
  for (const auto& [t, target] : FTypes)
    if (t.ends_with(type))
      return target;
  return {};
}

void XlsxRelationships::Start(std::string_view name, const XmlAttributes& attributes)
{
  if (name != "Relationship")
    return;
  const std::string target = Resolve(attributes.Get("Target"));
  // emplace keeps the first target of a repeated id.
  FTargets.emplace(attributes.Get("Id"), target);
  FTypes.emplace_back(attributes.Get("Type"), target);
}

std::string XlsxRelationships::Resolve(std::string_view target) const
{
  // Example: folder "xl/worksheets/" and target "../media/a.png" give the steps xl and worksheets,
  // ".." drops worksheets, so "xl/media/a.png". A ".." at the root is dropped, and empty and "."
  // steps are skipped.
  const std::string joined = target.starts_with('/') ? std::string(target.substr(1)) : FFolder + std::string(target);
  std::vector<std::string_view> steps;
  for (std::string_view rest = joined; !rest.empty();) {
    const size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (step == "..") {
      if (!steps.empty())
        steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
  }
  std::string path;
  for (const std::string_view step : steps)
    path.append(path.empty() ? "" : "/").append(step);
  return path;
}
