#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Writes a zip file of the given parts (name and bytes), stored as they are,
// for workbooks whose parts a test makes up.
void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts);

// An .ods file of the given tables, each as its name and the XML of its rows.
void WriteOds(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& tables);
