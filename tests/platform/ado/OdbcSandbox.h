#pragma once

#include <filesystem>
#include <string>

// The ODBC set-up of the test binaries that connect (the ado tests, the ADO
// job window's), made once per binary before the first ODBC call: drivers and
// data sources in files of a temporary folder (ODBCSYSINI, ODBCINI), KELVARO2
// registered by scripts/odbc-setup as a user would have it. unixODBC keeps a
// data source's driver for the life of the process, so each scenario has a
// data source of its own:
//   KELVARO2        the embedded default (SQLite)
//   Embedded, VeskQSource, VeskQTarget, VeskQOther
//                   SQLite, each on Folder()/<name>.sqlite3
//   Unopenable      SQLite on a file in a folder that does not exist
//   Silent          PostgreSQL on a loopback port that accepts and never answers
//   Closed          PostgreSQL on a loopback port that refuses every connection
//   Postgres        the throwaway server of scripts/postgres, when it runs
namespace OdbcSandbox {
const std::filesystem::path& Folder();
// The user data source file, as odbc-setup left it (before the test entries).
const std::string& UserIniAfterSetup();
bool HavePostgresDriver();
// Empty when no server was started for the tests.
std::string PostgresPassword();
std::string PostgresUser();
// Whether the throwaway server runs and its driver is there.
bool HavePostgresServer();
// Opens the data source Postgres as the server's user with that password.
std::string PostgresConnectionString(const std::string& password);
}

// A value quoted for a connection string.
std::string Quoted(const std::string& value);
// A case's text as part of a test's name: letters and digits, the rest '_'.
std::string Label(const std::string& text);
