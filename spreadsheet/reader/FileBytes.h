#pragma once

#include <string>

// The whole content of a file; throws std::runtime_error when it cannot be
// read.
std::string FileBytes(const std::string& path);
