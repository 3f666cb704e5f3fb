#include "platform/ado/OdbcLink.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

#include "platform/ado/DriverMessage.h"
#include "platform/rtl/Exception.h"

namespace {
struct THandleFree {
  SQLSMALLINT Type;
  void operator()(SQLHANDLE h) const { SQLFreeHandle(Type, h); }
};
using THandle = std::unique_ptr<void, THandleFree>;

std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const TLogin& login)
{
  std::string out;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::vector<SQLCHAR> text(512);
    SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native, text.data(),
                                 static_cast<SQLSMALLINT>(text.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
      text.resize(static_cast<std::size_t>(length) + 1);
      rc = SQLGetDiagRec(type, handle, record, state, &native, text.data(),
                         static_cast<SQLSMALLINT>(text.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc))
      break;
    if (!out.empty())
      out += '\n';
    std::string message = reinterpret_cast<const char*>(text.data());
    // Drivers end some messages with a line break of their own.
    message.erase(message.find_last_not_of("\r\n \t") + 1);
    out += ShownDiagnostic(reinterpret_cast<const char*>(state), message, login);
  }
  return out;
}

[[noreturn]] void Fail(const std::string& what, SQLSMALLINT type, SQLHANDLE handle, const TLogin& login)
{
  std::string text = Diagnostics(type, handle, login);
  throw Exception(what + (text.empty() ? " (the driver gave no diagnostics)" : ":\n" + text));
}

// The SQLite driver loads the driver manager's ini library at each connection
// and unloads it at each disconnection, and each unload drops the library's
// ini cache unfreed. Held for the life of the process, the cache is kept.
void HoldIniLibrary()
{
  [[maybe_unused]] static void* held = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
}

SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

SQLSMALLINT Length(const std::string& s) { return static_cast<SQLSMALLINT>(s.size()); }
}

struct TOdbcLink::THandles {
  THandle Env{nullptr, {SQL_HANDLE_ENV}};
  THandle Dbc{nullptr, {SQL_HANDLE_DBC}};
  bool Connected = false;
};

TOdbcLink::TOdbcLink(const std::string& dataSource, const std::string& user, const std::string& password,
                     int loginTimeout)
    : FHandles(std::make_unique<THandles>())
{
  const std::string what = "Cannot connect to the ODBC data source \"" + dataSource + "\"";
  const TLogin login{dataSource, user, password};
  for (const std::string* s : {&dataSource, &user, &password})
    if (s->size() > INT16_MAX)
      throw Exception(what + ": a value of the connection string is too long");

  HoldIniLibrary();
  SQLHANDLE env = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
    throw Exception(what + ": the ODBC driver manager cannot be initialised");
  FHandles->Env.reset(env);
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    Fail(what, SQL_HANDLE_ENV, env, login);

  SQLHANDLE dbc = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
    Fail(what, SQL_HANDLE_ENV, env, login);
  FHandles->Dbc.reset(dbc);
  // Set before connecting: the driver reads it when it opens the link to its
  // server. A driver without a server to wait on may refuse it, which is harmless.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(loginTimeout)), 0);

  SQLRETURN rc = SQLConnect(dbc, Text(dataSource), Length(dataSource), Text(user), Length(user), Text(password),
                            Length(password));
  if (!SQL_SUCCEEDED(rc))
    Fail(what, SQL_HANDLE_DBC, dbc, login);
  FHandles->Connected = true;
}

TOdbcLink::~TOdbcLink()
{
  if (FHandles->Connected)
    SQLDisconnect(FHandles->Dbc.get());
}
