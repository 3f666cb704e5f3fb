#include "spreadsheet/reader/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string NumberText(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string DateText(int year, int month, int day, int hour, int minute, int second)
{
  char text[48];
  if (hour || minute || second)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<std::string> DayNumberText(double days)
{
  if (!(days >= 1 && days < 2958466))
    return std::nullopt;
  const long whole = long(days);
  const long seconds = std::min(std::lround((days - double(whole)) * 86400), 86399L);
  // Day 60 is the 29th of February 1900, which never was; day 61 is the 1st
  // of March. Days count from 1899-12-31 before it, from 1899-12-30 after.
  if (whole == 60)
    return DateText(1900, 2, 29, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  // Days since 1970-01-01, then the civil date (Howard Hinnant's method).
  const long z = whole - (whole < 60 ? 25568 : 25569) + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yoe + era * 400 + (month <= 2);
  return DateText(int(year), int(month), int(day), int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

namespace {

// Whether a number is written as NumberText would write it: plain notation,
// no more than 15 significant digits (which a double keeps exactly), no
// leading or trailing zeros, and a size that keeps it out of exponent
// notation. Most numbers in files are, and keep their text.
bool WrittenAsShown(std::string_view t)
{
  size_t at = t.starts_with('-') ? 1 : 0;
  const size_t digitsStart = at;
  while (at < t.size() && t[at] >= '0' && t[at] <= '9')
    ++at;
  const size_t whole = at - digitsStart;
  if (whole == 0 || (whole > 1 && t[digitsStart] == '0'))
    return false;
  if (at == t.size())
    return whole <= 15;
  if (t[at] != '.' || t.back() == '0' || at + 1 == t.size())
    return false;
  const size_t fractionStart = ++at;
  while (at < t.size() && t[at] >= '0' && t[at] <= '9')
    ++at;
  if (at != t.size())
    return false;
  if (whole > 1 || t[digitsStart] != '0')
    return whole + (at - fractionStart) <= 15;
  const size_t zeros = t.find_first_not_of('0', fractionStart) - fractionStart;
  return zeros <= 3 && at - fractionStart - zeros <= 15;
}

} // namespace

bool WrittenNumberText(std::string_view written, std::string& text)
{
  if (WrittenAsShown(written)) {
    text.assign(written);
    return true;
  }
  char copy[64];
  if (written.empty() || written.size() >= sizeof copy)
    return false;
  written.copy(copy, written.size());
  copy[written.size()] = '\0';
  char* end = nullptr;
  const double value = std::strtod(copy, &end);
  if (end != copy + written.size())
    return false;
  text = NumberText(value);
  return true;
}
