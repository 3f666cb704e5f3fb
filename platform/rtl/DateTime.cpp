/*
 * Turns local clock readings into TDateTime day counts and formats their time of day. Now and Time
 * share LocalNow and TimeOfDay. FormatDateTime splits the fraction of a day into hours, minutes
 * and seconds, and asks for TimeSeparator, which parses the locale's strftime time format, only
 * when the pattern holds a ':'.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cctype>
#include <cmath>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <memory>

namespace {

constexpr double MSecsPerDay = 86400000.0;

double TimeOfDay(const std::tm& tm, long nanoseconds)
{
  // Milliseconds since midnight over milliseconds per day: 12:00:00.5 gives 43200500 / 86400000 =
  // 0.50000579.
  return ((tm.tm_hour * 60.0 + tm.tm_min) * 60.0 + tm.tm_sec + nanoseconds / 1e9) * 1000.0 / MSecsPerDay;
}

std::tm LocalNow(long& nanoseconds)
{
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  nanoseconds = now.tv_nsec;
  return tm;
}

// The separator that follows the hours in a strftime time format: "%T" and
// "%R" mean a colon; otherwise one punctuation character between the hours
// and the next conversion. Anything else (words between the numbers, a
// multibyte character) gives none.
std::string SeparatorOf(const char* format)
{
  std::string f = format ? format : "";
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%')
      continue;
    std::size_t c = i + 1;
    // Skips modifier and flag characters such as 'E' or '-' between '%' and the conversion, so
    // "%-H" counts as "%H".
    while (c < f.size() && std::string_view("EO-_0^#").find(f[c]) != std::string_view::npos)
      ++c;
    if (c >= f.size())
      return {};
    char conversion = f[c];
    if (conversion == 'T' || conversion == 'R' || conversion == 'r')
      return ":";
    if (std::string_view("HIkl").find(conversion) != std::string_view::npos) {
      // For "%H.%M" the character after H is '.' and a '%' follows it, so "." is returned; "%H h
      // %M" fails this check and gives none.
      if (c + 2 < f.size() && f[c + 2] == '%' && std::ispunct(static_cast<unsigned char>(f[c + 1])))
        return std::string(1, f[c + 1]);
      return {};
    }
    i = c;
  }
  return {};
}

void AppendNumber(std::string& out, int value, bool twoDigits)
{
  if (twoDigits && value < 10)
    out += '0';
  out += std::to_string(value);
}

}

TDateTime Now()
{
  long nanoseconds = 0;
  std::tm tm = LocalNow(nanoseconds);
  using namespace std::chrono;
  sys_days date = year(tm.tm_year + 1900) / month(unsigned(tm.tm_mon + 1)) / day(unsigned(tm.tm_mday));
  // The TDateTime epoch; the day difference from it is the whole-day part, so 31 December 1899 is
  // day 1.
  sys_days epoch = year(1899) / December / day(30);
  return double((date - epoch).count()) + TimeOfDay(tm, nanoseconds);
}

TDateTime Time()
{
  long nanoseconds = 0;
  std::tm tm = LocalNow(nanoseconds);
  return TimeOfDay(tm, nanoseconds);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
  return (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
}

std::string TimeSeparator()
{
  // The user's locale from the environment (LC_ALL, LC_TIME, LANG), whether
  // or not the program has called setlocale.
  std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> locale(
      newlocale(LC_TIME_MASK, "", locale_t(nullptr)), &freelocale);
  if (!locale)
    return ":";
  std::string separator = SeparatorOf(nl_langinfo_l(T_FMT, locale.get()));
  return separator.empty() ? ":" : separator;
}

std::string FormatDateTime(const std::string& pattern, TDateTime time)
{
  double fraction = std::fabs(time - std::trunc(time));
  // Rounded to the millisecond, then wrapped by %, so a fraction that rounds up to a whole day
  // prints as 00:00:00, not 24:00:00; fabs takes the fraction's size, so -1.25 reads as 06:00.
  long long msecs = std::llround(fraction * MSecsPerDay) % static_cast<long long>(MSecsPerDay);
  int hour = int(msecs / 3600000), min = int(msecs / 60000 % 60), sec = int(msecs / 1000 % 60);
  std::string separator;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = char(std::tolower(static_cast<unsigned char>(pattern[i])));
    if (c == '"' || c == '\'') {
      std::size_t close = pattern.find(pattern[i], i + 1);
      if (close == std::string::npos)
        close = pattern.size();
      out += pattern.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == 'h' || c == 'n' || c == 's') {
      // A doubled letter forces two digits; "hhh" is read as "hh" then "h", so hour 9 prints
      // "099".
      bool twoDigits = i + 1 < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + 1])) == c;
      AppendNumber(out, c == 'h' ? hour : c == 'n' ? min : sec, twoDigits);
      if (twoDigits)
        ++i;
    } else if (c == ':') {
      if (separator.empty())
        separator = TimeSeparator();
      out += separator;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
