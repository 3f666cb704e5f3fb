#pragma once

#include <string>
#include <string_view>

// Names of components, classes and registry keys compare without regard to
// the case of their letters.
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
// The text without the blanks (spaces, tabs, line breaks) at its two ends.
std::string_view Trim(std::string_view s);
