/*
 * Holds a database connection's settings and opens it by turning the connection string into an
 * ODBC link. SetConnected(true) parses the string, checks the provider and the data source name,
 * then builds a TOdbcLink whose existence is the open state. Closing or destroying drops the link;
 * destruction also clears the back pointer of each bound data set or command.
 */
#include "platform/ado/ADOConnection.h"

#include <cassert>

#include "platform/ado/ADOBoundComponent.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/OdbcLink.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

RTL_CLASS_IMPL(TADOConnection, TComponent)

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner) {}

TADOConnection::~TADOConnection()
{
  // Leaves each bound component with a null Connection() rather than a pointer to this destroyed
  // object.
  for (TADOBoundComponent* b : FBound)
    b->FConnection = nullptr;
}

void TADOConnection::SetConnectionString(const std::string& value)
{
  if (Connected())
    throw Exception("The connection string cannot be changed while the connection is open");
  FConnectionString = value;
}

std::string TADOConnection::Provider() const
{
  // The string's own Provider takes precedence over FProvider, as in SetConnected.
  try {
    TConnectionString parts = TConnectionString::Parse(FConnectionString);
    if (parts.Has("Provider"))
      return parts.Value("Provider");
  } catch (const Exception&) {
    // A malformed string names no provider; opening reports what is wrong with it.
  }
  return FProvider;
}

void TADOConnection::SetProvider(const std::string& value)
{
  if (Connected())
    throw Exception("The provider cannot be changed while the connection is open");
  FProvider = value;
}

void TADOConnection::SetConnectionTimeout(int seconds)
{
  assert(seconds > 0 && "a connection timeout of 0 would let a silent server hold the program");
  FConnectionTimeout = seconds;
}

void TADOConnection::SetConnected(bool value)
{
  if (!value) {
    // Resetting the link disconnects through its destructor; closing an already closed connection
    // does nothing.
    FLink.reset();
    return;
  }
  // Already open: the string and provider are not checked again.
  if (FLink)
    return;
  // Parse throws on a malformed string, so opening reports it.
  TConnectionString parts = TConnectionString::Parse(FConnectionString);
  std::string provider = parts.Has("Provider") ? parts.Value("Provider") : FProvider;
  // SameText ignores case, so "msdasql" passes too.
  if (!SameText(provider, "MSDASQL") && !SameText(provider, "MSDASQL.1"))
    throw Exception("The provider \"" + provider
                    + "\" is not available: connections open ODBC data sources through the provider MSDASQL");
  std::string dataSource = parts.Value("Data Source");
  // unixODBC would take an empty name as the default data source.
  if (dataSource.empty())
    throw Exception("The connection string names no ODBC data source (\"Data Source\" is missing or empty)");
  // An absent User ID or Password comes through as empty, since Value yields empty for a missing
  // key.
  FLink = std::make_unique<TOdbcLink>(dataSource, parts.Value("User ID"), parts.Value("Password"),
                                      FConnectionTimeout);
}
