#pragma once

#include <optional>
#include <string>
#include <string_view>

// A cell's number as the viewer shows it: up to 15 significant digits, the
// shorter of plain and exponent notation.
std::string NumberText(double value);

// A date as the viewer shows it: "2023-03-15", with " 10:20:30" when the
// time of day is not midnight.
std::string DateText(int year, int month, int day, int hour, int minute, int second);

// The date of a day number as .xlsx workbooks keep it, days since the end
// of 1899 with 1900 counted as a leap year (as the first programs did), the
// fraction the time of day; nothing for a number outside years 1900 to 9999.
std::optional<std::string> DayNumberText(double days);

// A number as a file writes it, in plain or exponent notation, shown as
// NumberText shows its value; false when the text is not a number.
bool WrittenNumberText(std::string_view written, std::string& text);
