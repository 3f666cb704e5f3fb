/*
 * Builds a temporary unixODBC configuration once per test binary and exposes it through the
 * OdbcSandbox functions. A global gtest environment writes the driver file and a user data source
 * file, points ODBCSYSINI and ODBCINI at them, and runs the setup script. It then records the
 * result and appends the tests' own data sources, including PostgreSQL ones on loopback sockets
 * that it holds open until teardown. The accessors read that environment's members, so they can be
 * used only after its SetUp has run.
 */
#include "tests/platform/ado/OdbcSandbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {
std::string Env(const char* name)
{
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ReadFile(const std::filesystem::path& file)
{
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TSandbox : public testing::Environment {
public:
  void SetUp() override
  {
    FDir = std::make_unique<TempDir>();
    const auto& dir = FDir->Path();
    {
      std::ofstream drivers(dir / "odbcinst.ini");
      // The driver paths are compile-time string literals joined to the text; the PostgreSQL
      // driver is listed only when its path macro is not empty.
      drivers << "[SQLite3]\nDriver=" SQLITE_ODBC_DRIVER "\n";
      if (HavePostgresDriver)
        drivers << "[PostgreSQL Unicode]\nDriver=" POSTGRES_ODBC_DRIVER "\n";
    }
    const auto userIni = dir / "odbc.ini";
    {
      std::ofstream sources(userIni);
      sources << "[Theirs]\nDriver=SQLite3\nDatabase=/nowhere/theirs.sqlite3\n\n"
                 "[KELVARO2]\nDriver=SQLite3\nDatabase=/nowhere/stale.sqlite3\nStale=yes\n";
    }
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", userIni.c_str(), 1);
    // Twice: a second run must leave the same file.
    for (int run = 0; run < 2; ++run)
      ASSERT_EQ(std::system(ODBC_SETUP_SCRIPT), 0);
    // Read before the test entries are added below, so it holds only what the script left; the
    // append-mode stream below keeps that text intact.
    UserIni = ReadFile(userIni);

    std::ofstream sources(userIni, std::ios::app);
    for (const char* name : {"Embedded", "VeskQSource", "VeskQTarget", "VeskQOther"})
      sources << "\n[" << name << "]\nDriver=SQLite3\nDatabase=" << (dir / name).string() << ".sqlite3\n";
    sources << "\n[Unopenable]\nDriver=SQLite3\nDatabase=" << (dir / "missing" / "x.sqlite3").string() << "\n";
    if (HavePostgresDriver) {
      // Silent listens and Closed only binds; both descriptors are kept in members so TearDown can
      // close them.
      sources << "\n[Silent]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << LoopbackPort(FListener, true)
              << "\nDatabase=kelvaro\nSSLmode=disable\n";
      sources << "\n[Closed]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << LoopbackPort(FClosed, false)
              << "\nDatabase=kelvaro\nSSLmode=disable\n";
      if (!Env("SLOT_PG_PORT").empty())
        sources << "\n[Postgres]\nDriver=PostgreSQL Unicode\nServername=" << Env("SLOT_PG_HOST")
                << "\nPort=" << Env("SLOT_PG_PORT") << "\nDatabase=" << Env("SLOT_PG_DATABASE")
                << "\nSSLmode=disable\n";
    }
  }

  void TearDown() override
  {
    for (int socket : {FListener, FClosed})
      if (socket >= 0)
        close(socket);
    FDir.reset();
  }

  // A port of the loopback held by a socket of ours. Listening, it accepts
  // connections (the kernel completes the handshake) and never reads or
  // answers; else it refuses every connection, and no other program can take it.
  int LoopbackPort(int& held, bool listening)
  {
    // The zeroed address leaves sin_port 0, so bind lets the kernel choose a free port, which
    // getsockname then writes back into address.
    held = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (held < 0 || bind(held, reinterpret_cast<sockaddr*>(&address), length) != 0
        || (listening && listen(held, 16) != 0)
        || getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no socket on the loopback";
    return ntohs(address.sin_port);
  }

  // sizeof of a string literal counts its terminating NUL, so an empty driver path gives 1 and
  // this is false.
  static constexpr bool HavePostgresDriver = sizeof(POSTGRES_ODBC_DRIVER) > 1;
  std::unique_ptr<TempDir> FDir;
  int FListener = -1;
  int FClosed = -1;
  std::string UserIni;
};

// Registered during static initialisation, so gtest runs SetUp before any test and owns the object
// from then on.
TSandbox* const Sandbox = static_cast<TSandbox*>(testing::AddGlobalTestEnvironment(new TSandbox));
}

namespace OdbcSandbox {
const std::filesystem::path& Folder() { return Sandbox->FDir->Path(); }
const std::string& UserIniAfterSetup() { return Sandbox->UserIni; }
bool HavePostgresDriver() { return TSandbox::HavePostgresDriver; }
std::string PostgresPassword() { return Env("SLOT_PG_PASSWORD"); }
std::string PostgresUser() { return Env("SLOT_PG_USER"); }
bool HavePostgresServer() { return HavePostgresDriver() && !PostgresPassword().empty(); }
std::string PostgresConnectionString(const std::string& password)
{
  return "Provider=MSDASQL.1;Password=" + Quoted(password) + ";User ID=" + PostgresUser() + ";Data Source=Postgres";
}
}

std::string Quoted(const std::string& value)
{
  // Wraps the value in double quotes and doubles each embedded quote, so a"b becomes "a""b".
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"')
      out += c;
  }
  return out + "\"";
}

std::string Label(const std::string& text)
{
  std::string out;
  for (char c : text)
    out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}
