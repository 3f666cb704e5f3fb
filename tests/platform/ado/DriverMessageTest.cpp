#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ado/ADOConnection.h"
#include "platform/ado/DriverMessage.h"
#include "platform/rtl/Exception.h"
#include "tests/platform/ado/OdbcSandbox.h"

namespace {
// Short, pieces of words of the drivers' own texts, the user's own name, and
// 40 characters with the marks that connection strings treat specially.
const std::string Long = "Lq3;{k}=v;PWD={w}}x;Password=y;z=9{}}876";
const std::vector<std::string> Passwords = {"x", "erve", "ODBC", "KELVARO", Long};

struct TEchoCase {
  const char* Name;
  std::string Password;
  std::string Message;
  std::string Shown;  // empty: the message is not shown
  std::string User = "KELVARO";
};

void PrintTo(const TEchoCase& c, std::ostream* out) { *out << c.Name; }

const std::string ODBC = "[unixODBC][Driver Manager]Data source name not found and no default driver specified";
const std::string Refused = "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication "
                            "failed for user \"KELVARO\"";

const TEchoCase EchoCases[] = {
  // No echo: the message stays as the driver wrote it, whatever piece of a word or of a name the password matches.
  {"x_in_the_driver_manager", "x", ODBC, ODBC},
  {"ODBC_in_the_driver_manager", "ODBC", ODBC, ODBC},
  {"inside_longer_words", "s3cret", "login s3cret2 failed for xs3cret", "login s3cret2 failed for xs3cret"},
  {"the_users_name_as_the_user", "KELVARO", Refused, Refused},
  {"part_of_the_users_name", "varo", "failed for user \"kel.varo\"", "failed for user \"kel.varo\"", "kel.varo"},
  {"the_data_source_as_a_name", "Postgres", "data source \"Postgres\" is busy", "data source \"Postgres\" is busy"},
  {"another_value_that_begins_alike", "x", "PWD=xyz; Password = x1", "PWD=xyz; Password = x1"},
  {"the_drivers_own_stars", "secret", "DSN=Postgres;PWD=******", "DSN=Postgres;PWD=******"},
  // Echoed as a value: the whole value, quoting included, becomes "***".
  {"a_quoted_connection_string", "server", "cannot use \"DSN=Postgres;UID=KELVARO;PWD=server\" now",
   "cannot use \"DSN=Postgres;UID=KELVARO;PWD=***\" now"},
  {"the_users_name_as_both", "KELVARO", "UID=KELVARO;PWD=KELVARO;", "UID=KELVARO;PWD=***;"},
  {"braces", "a;b}c", "DSN=Postgres;PWD={a;b}}c}", "DSN=Postgres;PWD=***"},
  {"single_quotes_and_blanks", "it's", "password = 'it''s' is wrong", "password = *** is wrong"},
  {"double_quotes_twice", "x", "Password=\"x\", then pwd=x", "Password=***, then pwd=***"},
  {"the_long_one_as_it_stands", Long, "PWD=" + Long + ";UID=KELVARO", "PWD=***;UID=KELVARO"},
  {"the_long_one_in_braces", Long, "PWD={Lq3;{k}}=v;PWD={w}}}}x;Password=y;z=9{}}}}876}", "PWD=***"},
  // Still a whole word after that, outside the names: the message goes.
  {"free_text", "s3cret", "password s3cret rejected", ""},
  {"in_brackets", "s3cret", "login failed (s3cret)", ""},
  {"after_a_colon", "s3cret", "Password: s3cret", ""},
  {"at_the_start", "s3cret", "s3cret: no such user", ""},
  {"in_quotes_beyond_ascii", "s3cret", "Passwort âs3cretâ abgelehnt", ""},
  {"a_word_of_the_servers_text", "server", Refused, ""},
  {"part_of_the_users_name_and_alone", "varo", "user \"kel.varo\" or varo", "", "kel.varo"},
  {"quoted_without_a_key", "server", "password 'server' was refused", ""},
  {"another_key", "x", "PASS=x;UID=KELVARO", ""},
  {"a_key_inside_a_word", "x", "NOPWD=x", ""},
  {"the_long_one_quoted", Long, "login \"" + Long + "\" refused", ""},
  {"a_second_echo_in_another_form", "ODBC", "PWD=ODBC (given as {ODBC})", ""},
};

class DriverMessageEcho : public testing::TestWithParam<TEchoCase> {};

TEST_P(DriverMessageEcho, StarsStandOnlyForAnEchoedValue)
{
  const TEchoCase& c = GetParam();
  const std::string shown = ShownDiagnostic("28P01", c.Message, {"Postgres", c.User, c.Password});
  EXPECT_EQ(shown, "SQLSTATE 28P01: "
                     + (c.Shown.empty() ? "the driver's message is not shown, as it repeats the password given for "
                                          "the data source \"Postgres\""
                                        : c.Shown));
}

INSTANTIATE_TEST_SUITE_P(Table, DriverMessageEcho, testing::ValuesIn(EchoCases),
                         [](const testing::TestParamInfo<TEchoCase>& info) { return std::string(info.param.Name); });

TEST(DriverMessage, WithoutAPasswordNothingIsMasked)
{
  EXPECT_EQ(ShownDiagnostic("08001", "PWD=;UID=KELVARO", {"Postgres", "KELVARO", ""}),
            "SQLSTATE 08001: PWD=;UID=KELVARO");
}

std::string OpenError(const std::string& dataSource, const std::string& password)
{
  TADOConnection connection(nullptr);
  connection.SetConnectionTimeout(5);
  connection.SetConnectionString("Data Source=" + dataSource + ";User ID=KELVARO;Password=" + Quoted(password));
  try {
    connection.Open();
  } catch (const Exception& e) {
    return e.Message();
  }
  ADD_FAILURE() << dataSource << " opened";
  return {};
}

// The driver manager's own text, with a password that is one of its words.
TEST(DriverMessage, APasswordThatIsAWordOfTheDriversTextHidesTheText)
{
  const std::string message = OpenError("NoSuchSource", "found");
  EXPECT_NE(message.find("the driver's message is not shown, as it repeats the password"), std::string::npos)
    << message;
  EXPECT_EQ(message.find("found"), std::string::npos) << message;
}

// The drivers, refusing: a data source that does not exist, the throwaway
// server refusing the login, a port that refuses every connection, and the
// embedded source's driver on a database it cannot open. None of them echoes
// the password, nor holds it as a word, so each message reads as it does for
// any other password: nothing in it, stars or changes, tells anything of the
// password.
TEST(DriverMessage, RefusalsReadTheSameWhateverThePassword)
{
  struct TScenario {
    const char* DataSource;
    bool Available;
  } scenarios[] = {
    {"NoSuchSource", true},
    {"Postgres", OdbcSandbox::HavePostgresServer()},
    {"Closed", OdbcSandbox::HavePostgresDriver()},
    {"Unopenable", true},
  };
  for (const TScenario& s : scenarios) {
    SCOPED_TRACE(s.DataSource);
    if (!s.Available)
      continue;
    const std::string neutral = OpenError(s.DataSource, "Neutral-7f3a9c");
    EXPECT_NE(neutral.find("Cannot connect to the ODBC data source \"" + std::string(s.DataSource)
                           + "\":\nSQLSTATE "),
              std::string::npos)
      << neutral;
    EXPECT_EQ(neutral.find("Neutral"), std::string::npos) << neutral;
    for (const std::string& password : Passwords) {
      SCOPED_TRACE(password);
      const std::string message = OpenError(s.DataSource, password);
      EXPECT_EQ(message, neutral);
      EXPECT_EQ(message.find('*'), std::string::npos) << message;
    }
  }
}
}
