/*
 * Runs TConnectionString::Parse over tables of strings. Value must give the text that a key stands
 * for, and Has must tell an empty value from a missing key. A malformed string must raise an
 * Exception that says which part failed and why, without repeating its text.
 */
#include <gtest/gtest.h>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "tests/platform/ado/OdbcSandbox.h"

namespace {
struct TValueCase {
  const char* Text;
  const char* Key;
  const char* Value;
};

void PrintTo(const TValueCase& c, std::ostream* out) { *out << Label(c.Text) << "__" << Label(c.Key); }

// Keys match without regard to case or surrounding spaces. Around a bare value the spaces go, but
// inner ones stay, as in K 2. Single or double quotes keep spaces and ';', a doubled quote stands
// for one, and quotes inside a bare value are plain text. A value runs from the first '=' on. A
// repeated key gives its last value, except Provider, where the first one stands. Empty parts are
// skipped, and a missing key reads as empty.
const TValueCase ValueCases[] = {
  {"Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2", "Data Source", "KELVARO2"},
  {"Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2", "Password", ""},
  {"  user id  =  KELVARO  ; DATA SOURCE = K 2 ", "User ID", "KELVARO"},
  {"  user id  =  KELVARO  ; DATA SOURCE = K 2 ", "data source", "K 2"},
  {"Password=\"a;b=c\";User ID=u", "Password", "a;b=c"},
  {"Password='it''s'", "Password", "it's"},
  {"Password=\"say \"\"hi\"\"\"", "Password", "say \"hi\""},
  {"Password=\"it's\"", "Password", "it's"},
  {"Password=' padded '  ; User ID=u", "Password", " padded "},
  {"Password=' padded '  ; User ID=u", "User ID", "u"},
  {"Password=ab\"c'd", "Password", "ab\"c'd"},
  {"Extended Properties=a=b", "Extended Properties", "a=b"},
  {"User ID=a;user id=b", "User ID", "b"},
  {"Provider=MSDASQL;provider=SQLOLEDB.1", "Provider", "MSDASQL"},
  {";;Data Source=x;;  ;", "Data Source", "x"},
  {"Data Source=x", "Password", ""},
};

class ConnectionStringValue : public testing::TestWithParam<TValueCase> {};

TEST_P(ConnectionStringValue, GivesTheValueOfTheKey)
{
  const TValueCase& c = GetParam();
  EXPECT_EQ(TConnectionString::Parse(c.Text).Value(c.Key), c.Value) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionStringValue, testing::ValuesIn(ValueCases));

TEST(ConnectionString, TellsAnEmptyValueFromAnAbsentKey)
{
  // Has needs only the key, so an empty password still counts as present.
  TConnectionString parts = TConnectionString::Parse("Password=;User ID=u");
  EXPECT_TRUE(parts.Has("password"));
  EXPECT_FALSE(parts.Has("Data Source"));
  EXPECT_FALSE(TConnectionString::Parse("").Has("Provider"));
}

struct TMalformedCase {
  const char* Text;
  const char* Why;
};

void PrintTo(const TMalformedCase& c, std::ostream* out) { *out << Label(c.Text); }

// Each string holds the secret "Zq7" where a password would stand; no message may repeat it.
const TMalformedCase MalformedCases[] = {
  {"Data Source=d;Password=\"Zq7", "part 2 has a quoted value without its closing quote"},
  {"Password='Zq7''", "part 1 has a quoted value without its closing quote"},
  {"Data Source=d;Zq7", "part 2 has no \"=\""},
  {"Password=x;Zq7;User ID=u", "part 2 has no \"=\""},
  {"Data Source=d; =Zq7", "part 2 has no key"},
  {"Password=\"Zq\"7", "part 1 has text after the closing quote"},
};

class ConnectionStringMalformed : public testing::TestWithParam<TMalformedCase> {};

// Parts are counted from 1 between semicolons, so in the fourth case the bare Zq7 is part 2. In
// the second case the doubled quote stands for a quote, which leaves the value unclosed.
TEST_P(ConnectionStringMalformed, IsRefusedWithoutQuotingIt)
{
  const TMalformedCase& c = GetParam();
  try {
    TConnectionString::Parse(c.Text);
    ADD_FAILURE() << "accepted: " << c.Text;
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("The connection string is malformed: "), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(c.Why), std::string::npos) << e.Message();
    // Not even the first two characters of the secret may appear.
    EXPECT_EQ(e.Message().find("Zq"), std::string::npos) << e.Message();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionStringMalformed, testing::ValuesIn(MalformedCases));
}
