#include "spreadsheet/reader/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
