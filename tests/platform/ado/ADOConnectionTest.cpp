/*
 * Opens ADO connections against the ODBC set-up of OdbcSandbox and checks what the connection
 * string decides: the provider, the data source and the attributes passed on. A refused opening
 * must raise an Exception that names the cause but holds neither the password nor the string
 * itself, and it must leave the connection closed. OpenError is the helper that the refusal tests
 * share for this. Each test makes its own TADOConnection with no owner.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>

#include <gtest/gtest.h>

#include "job_console/ConnectionDefaults.h"
#include "platform/ado/ADOConnection.h"
#include "platform/rtl/Exception.h"
#include "tests/platform/ado/OdbcSandbox.h"

namespace fs = std::filesystem;

namespace {
// The message of the Exception that opening raises; fails the test when it opens.
std::string OpenError(TADOConnection& connection)
{
  try {
    connection.SetConnected(true);
  } catch (const Exception& e) {
    // A failed opening must not leave the connection marked as open.
    EXPECT_FALSE(connection.Connected());
    return e.Message();
  }
  // The empty string returned here also makes each caller's find check fail, so an unexpected
  // success is reported again there instead of passing quietly.
  ADD_FAILURE() << "opened";
  return {};
}

TEST(ADOConnection, SetUpRegistersTheEmbeddedSourceOnceAndKeepsTheOthers)
{
  // This is the user's ODBC ini as the sandbox's setup leaves it. A source named Theirs keeps its
  // own Database line, no Stale entry survives, and the embedded source points at the database
  // path checked below.
  const std::string& ini = OdbcSandbox::UserIniAfterSetup();
  EXPECT_NE(ini.find("[Theirs]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Database=/nowhere/theirs.sqlite3"), std::string::npos) << ini;
  // find and rfind give the same position only when the header occurs at most once, so a
  // duplicated section fails here.
  EXPECT_EQ(ini.find("[KELVARO2]"), ini.rfind("[KELVARO2]")) << ini;
  EXPECT_EQ(ini.find("Stale"), std::string::npos) << ini;
  const fs::path database = fs::path(std::getenv("XDG_DATA_HOME")) / "slot-consoles" / "kelvaro2.sqlite3";
  EXPECT_NE(ini.find("Database=" + database.string()), std::string::npos) << ini;
}

TEST(ADOConnection, DeliveredStringOpensTheEmbeddedSourceWithoutAPassword)
{
  const fs::path database = fs::path(std::getenv("XDG_DATA_HOME")) / "slot-consoles" / "kelvaro2.sqlite3";
  TADOConnection connection(nullptr);
  // With the prompt off, opening has to succeed on what the string holds alone. The delivered
  // string carries an empty password.
  connection.SetLoginPrompt(false);
  connection.SetConnectionString(quorvex::DeliveredConnectionString);
  EXPECT_EQ(connection.Provider(), "MSDASQL.1");
  connection.SetConnected(true);
  EXPECT_TRUE(connection.Connected());
  // The database file must exist once the connection is open.
  EXPECT_TRUE(fs::exists(database));
  EXPECT_EQ(connection.ConnectionString(), quorvex::DeliveredConnectionString);
  // The string cannot change while the connection is open.
  EXPECT_THROW(connection.SetConnectionString("Data Source=Embedded"), Exception);
  connection.SetConnected(false);
  EXPECT_FALSE(connection.Connected());
  // A user name and a password are accepted even though the embedded source needs neither.
  connection.SetConnectionString("Data Source=Embedded;User ID=anyone;Password=anything");
  connection.SetConnected(true);
  // Asking to connect while already connected must not throw or close the connection.
  connection.SetConnected(true);
  EXPECT_TRUE(connection.Connected());
}

TEST(ADOConnection, ProviderComesFromTheStringElseFromTheProperty)
{
  TADOConnection connection(nullptr);
  connection.SetConnectionString("Data Source=Embedded");
  // Without a Provider key, the Provider property reports its default, MSDASQL.1. With the key, it
  // reports the key's value exactly as written, lower case included, and that spelling still
  // opens.
  EXPECT_EQ(connection.Provider(), "MSDASQL.1");
  connection.SetConnectionString("provider=msdasql;Data Source=Embedded");
  EXPECT_EQ(connection.Provider(), "msdasql");
  connection.Open();
  EXPECT_TRUE(connection.Connected());
  // Like the string, the provider is fixed while the connection is open.
  EXPECT_THROW(connection.SetProvider("MSDASQL"), Exception);
  connection.Close();

  connection.SetConnectionString("Data Source=Embedded");
  // Once the string names no provider, the property decides it, and an unknown provider is refused
  // by name at opening.
  connection.SetProvider("SQLOLEDB.1");
  EXPECT_EQ(connection.Provider(), "SQLOLEDB.1");
  EXPECT_NE(OpenError(connection).find("\"SQLOLEDB.1\" is not available"), std::string::npos);
}

struct TRefusedCase {
  const char* Text;
  const char* Why;
};

// gtest finds this overload by argument lookup and uses it to print a case, which it does through
// Label of the case's text.
void PrintTo(const TRefusedCase& c, std::ostream* out) { *out << Label(c.Text); }

// Every string carries the password "Zq7-secret"; no message may hold it.
const TRefusedCase RefusedCases[] = {
  {"Provider=MSDASQL.1;Password=Zq7-secret;User ID=u;Data Source=", "names no ODBC data source"},
  {"Provider=MSDASQL.1;Password=Zq7-secret;User ID=u", "names no ODBC data source"},
  {"Password=Zq7-secret;Data Source=NoSuchSource",
   "Cannot connect to the ODBC data source \"NoSuchSource\":\nSQLSTATE IM002: "},
  {"Password=Zq7-secret;Data Source=Unopenable", "Cannot connect to the ODBC data source \"Unopenable\":\nSQLSTATE "},
  {"Provider=SQLOLEDB.1;Password=Zq7-secret;Data Source=Embedded",
   "The provider \"SQLOLEDB.1\" is not available"},
  {"Provider=MSDASQL.2;Password=Zq7-secret;Data Source=Embedded", "The provider \"MSDASQL.2\" is not available"},
  {"Data Source=Embedded;Password=\"Zq7-secret", "The connection string is malformed"},
  {"Data Source=Embedded;Password=x;Zq7-secret", "The connection string is malformed"},
};

class ADOConnectionRefused : public testing::TestWithParam<TRefusedCase> {};

// An empty Data Source counts as none. An unknown source name fails in the ODBC driver manager
// with its SQLSTATE, IM002 for a source that is not defined. An unknown provider or provider
// version is refused by name, and an unclosed quote or a part without '=' is reported as
// malformed.
TEST_P(ADOConnectionRefused, RaisesAClearErrorWithoutThePassword)
{
  const TRefusedCase& c = GetParam();
  TADOConnection connection(nullptr);
  connection.SetConnectionString(c.Text);
  std::string message = OpenError(connection);
  EXPECT_NE(message.find(c.Why), std::string::npos) << message;
  // Searching for the first three characters also catches a message that shows only part of the
  // password.
  EXPECT_EQ(message.find("Zq7"), std::string::npos) << message;
  EXPECT_EQ(message.find(c.Text), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Table, ADOConnectionRefused, testing::ValuesIn(RefusedCases));

// Values go to the driver manager as arguments of their own: a value that
// reads as more attributes must not make the driver open another database.
TEST(ADOConnection, NoValueAddsAnAttribute)
{
  const fs::path other = OdbcSandbox::Folder() / "other.sqlite3";
  const std::string attribute = "Database=" + other.string();
  // Each password tries to end its value early, with a bare semicolon, a closing brace or braces
  // around the whole text, and then go on with a Database attribute. Every opening must still
  // reach the embedded source.
  for (const std::string& password : {"x;" + attribute, "x};" + attribute + ";PWD={y", "{x;" + attribute + "}"}) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString("Data Source=Embedded;User ID=" + Quoted(password) + ";Password="
                                   + Quoted(password));
    connection.Open();
    EXPECT_TRUE(connection.Connected());
  }
  TADOConnection connection(nullptr);
  // The same attribute inside the data source name must leave the name whole. No source has that
  // name, so opening fails, and the other database is never created.
  connection.SetConnectionString("Data Source=" + Quoted("Embedded;" + attribute));
  EXPECT_NE(OpenError(connection).find("Cannot connect to the ODBC data source"), std::string::npos);
  EXPECT_FALSE(fs::exists(other));
}

// A server that takes the connection and then says nothing ends the opening at the login timeout.
TEST(ADOConnection, SilentServerEndsAtTheLoginTimeout)
{
  // The Silent source needs the PostgreSQL ODBC driver, so without it the test is skipped, not
  // failed.
  if (!OdbcSandbox::HavePostgresDriver())
    GTEST_SKIP() << "no PostgreSQL ODBC driver";
  TADOConnection connection(nullptr);
  // With a 2 s timeout the opening should end between 1.5 s and 10 s. The lower bound shows that
  // it really waited on the server instead of failing at once.
  connection.SetConnectionTimeout(2);
  connection.SetConnectionString("Data Source=Silent;User ID=KELVARO;Password=Zq7-secret");
  auto start = std::chrono::steady_clock::now();
  // Opening runs on its own thread so that a hang is bounded by the 30 s wait below instead of
  // stalling the whole run.
  auto opening = std::async(std::launch::async, [&] { return OpenError(connection); });
  if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // The opening thread cannot be stopped, and the future would wait for it.
    std::fprintf(stderr, "The opening still waits on the silent server after 30 s\n");
    // std::_Exit ends the process without running destructors, so the future's destructor never
    // gets the chance to block.
    std::_Exit(1);
  }
  std::string message = opening.get();
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(1500));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_NE(message.find("Cannot connect to the ODBC data source \"Silent\":\nSQLSTATE "), std::string::npos)
    << message;
  EXPECT_EQ(message.find("Zq7"), std::string::npos) << message;
}
}
