/*
 * Tests FormatDateTime, Now, Time and TimeSeparator. A TDateTime holds the day number as its whole
 * part and the time of day as its fraction. TEnvVar fixes LC_ALL for one test and restores it at
 * scope end, so the time separator does not depend on the machine's own locale.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "tests/support/TempDir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class TEnvVar {
public:
  // The old value is saved before setenv overwrites it. name must outlive the object, because only
  // the pointer is kept.
  TEnvVar(const char* name, const std::string& value) : FName(name)
  {
    if (const char* old = std::getenv(name))
      FOld = old;
    setenv(name, value.c_str(), 1);
  }
  // Restores the saved value, or removes the variable when there was none before.
  ~TEnvVar()
  {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }
  // Copying is disabled so that only one destructor restores the variable.
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

private:
  const char* FName;
  std::optional<std::string> FOld;
};

}

TEST(FormatDateTime, FormatsTheTimeOfDay)
{
  TEnvVar locale("LC_ALL", "C");
  // An arbitrary day number. Only the fraction shows in these patterns, so day + 1.0 prints
  // midnight.
  constexpr double day = 46000.0;
  struct {
    const char* Pattern;
    TDateTime Time;
    const char* Text;
  } cases[] = {
      {"hh:nn:ss", EncodeTime(13, 2, 3), "13:02:03"},
      {"hh:nn:ss", day + EncodeTime(23, 59, 59), "23:59:59"},
      {"hh:nn:ss", day + EncodeTime(0, 5, 9), "00:05:09"},
      {"hh:nn:ss", day + 1.0, "00:00:00"},
      {"hh:nn:ss", EncodeTime(23, 59, 59, 999), "23:59:59"},
      {"HH:NN:SS", EncodeTime(7, 8, 9), "07:08:09"},
      {"h:n:s", EncodeTime(7, 8, 9), "7:8:9"},
      {"'Start' hh", EncodeTime(7, 8, 9), "Start 07"},
      {"\"at\" hh-nn", EncodeTime(7, 8, 9), "at 07-08"},
      {"", EncodeTime(7, 8, 9), ""},
  };
  // The cases show that the 999 milliseconds are dropped and not rounded up, that letter case in a
  // pattern does not matter, that single letters print without padding, and that quoted text is
  // copied as it stands.
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(c.Pattern, c.Time), c.Text) << c.Pattern << " " << c.Time;
}

TEST(FormatDateTime, NowAndTimeGiveTheLocalTimeOfDay)
{
  TEnvVar locale("LC_ALL", "C");
  auto local = [](std::time_t t) {
    char text[16];
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(text, sizeof text, "%H:%M:%S", &tm);
    return std::string(text);
  };
  // The clock may pass a second boundary between the calls, so text matching either bracketing
  // second is accepted.
  std::time_t before = std::time(nullptr);
  std::string now = FormatDateTime("hh:nn:ss", Now());
  std::string time = FormatDateTime("hh:nn:ss", Time());
  std::time_t after = std::time(nullptr);
  for (const std::string& text : {now, time})
    EXPECT_TRUE(text == local(before) || text == local(after)) << text;
  // Time has no day part: it lies in [0, 1).
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
  EXPECT_GT(Now(), 45000.0);  // after the year 2023
}

// The separator comes from the user's LC_TIME locale. Finnish writes
// 12.34.56; the locale is compiled into a temporary folder when the system
// does not have it. The locale is read in a child process: glibc's newlocale
// never frees its copy of the LOCPATH search list.
TEST(FormatDateTime, TakesTheTimeSeparatorOfTheUsersLocale)
{
  TempDir locales;
  std::string name = "fi_FI.UTF-8";
  std::string locpath;
  // The system's fi_FI locale is used when it exists. Otherwise the test compiles it into the
  // temporary folder, and skips when localedef fails.
  if (locale_t installed = newlocale(LC_TIME_MASK, name.c_str(), locale_t(nullptr))) {
    freelocale(installed);
  } else {
    std::string compile = "localedef -i fi_FI -f UTF-8 '" + (locales.Path() / name).string() + "' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0)
      GTEST_SKIP() << "no locale with another time separator is available";
    locpath = locales.Path().string();
  }
  // The child process exits 0 only when both results match, and its stderr line must match as
  // well.
  EXPECT_EXIT(
      {
        if (!locpath.empty())
          setenv("LOCPATH", locpath.c_str(), 1);
        setenv("LC_ALL", name.c_str(), 1);
        std::string separator = TimeSeparator();
        std::string text = FormatDateTime("hh:nn:ss", EncodeTime(12, 34, 56));
        std::fprintf(stderr, "separator '%s', text '%s'\n", separator.c_str(), text.c_str());
        std::_Exit(separator == "." && text == "12.34.56" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "separator '.', text '12.34.56'");

  // An unknown locale falls back to ":".
  TEnvVar bogus("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_EQ(TimeSeparator(), ":");
  EXPECT_EQ(FormatDateTime("hh:nn:ss", EncodeTime(12, 34, 56)), "12:34:56");
}
