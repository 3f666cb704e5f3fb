#pragma once

#include <string>

// A cell's number as the viewer shows it: up to 15 significant digits, the
// shorter of plain and exponent notation.
std::string NumberText(double value);
