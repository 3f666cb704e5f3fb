#include <gtest/gtest.h>

#include "platform/ado/ADOConnection.h"
#include "platform/rtl/Exception.h"
#include "tests/platform/ado/OdbcSandbox.h"

namespace {
// Against the throwaway server that scripts/test starts (scripts/postgres).
class Postgres : public testing::Test {
protected:
  void SetUp() override
  {
    if (!OdbcSandbox::HavePostgresServer())
      GTEST_SKIP() << "no PostgreSQL server for the tests (scripts/test starts one)";
  }

  // The message of a refused opening; empty when the connection opened.
  static std::string Open(TADOConnection& connection, const std::string& password)
  {
    connection.SetConnectionString(OdbcSandbox::PostgresConnectionString(password));
    try {
      connection.Open();
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }
};

// The server's password holds quotes, ';', '=' and braces: it reaches the
// server as it stands.
TEST_F(Postgres, AcceptsTheRightPassword)
{
  TADOConnection connection(nullptr);
  EXPECT_EQ(Open(connection, OdbcSandbox::PostgresPassword()), "");
  EXPECT_TRUE(connection.Connected());
}

TEST_F(Postgres, RefusesAWrongPasswordWithTheDriversTextWithoutThePassword)
{
  const std::string wrong = OdbcSandbox::PostgresPassword() + "x";
  TADOConnection connection(nullptr);
  std::string message = Open(connection, wrong);
  EXPECT_FALSE(connection.Connected());
  EXPECT_NE(message.find("Cannot connect to the ODBC data source \"Postgres\":\nSQLSTATE "), std::string::npos)
    << message;
  EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
  EXPECT_EQ(message.find(wrong), std::string::npos) << message;
}
}
