#pragma once

#include <string>

// A point in local time: whole days since 30 December 1899, the time of day
// as the fraction.
using TDateTime = double;

// The local date and time now.
TDateTime Now();
// The local time of day now (no date part).
TDateTime Time();
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);

// The user's time separator: the character between hours and minutes in the
// time format of the user's LC_TIME locale; ":" when that names none.
std::string TimeSeparator();

// Formats the time of day of a TDateTime. Specifiers, without regard to
// case: "hh" hours 00-23, "h" hours without a leading zero, "nn"/"n" minutes,
// "ss"/"s" seconds, ':' the user's time separator; text in "..." or '...' is
// copied without its quotes, every other character as it stands.
std::string FormatDateTime(const std::string& pattern, TDateTime time);
