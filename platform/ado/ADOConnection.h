#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

class TADOBoundComponent;
class TOdbcLink;

// A database connection taking an OLE DB connection string. The provider
// "MSDASQL" (with ".1" or not, and the default) opens an ODBC data source
// through unixODBC: "Data Source" names it, "User ID" and "Password" give the
// credentials. Opening never prompts, whatever LoginPrompt says; it gives up
// after ConnectionTimeout seconds where the driver waits on a server.
// Destroying the connection closes it.
class TADOConnection : public TComponent {
  RTL_CLASS(TADOConnection)

public:
  explicit TADOConnection(TComponent* AOwner);
  ~TADOConnection() override;

  const std::string& ConnectionString() const { return FConnectionString; }
  // Only while closed.
  void SetConnectionString(const std::string& value);

  // The provider that the connection string names, else the one set here
  // ("MSDASQL.1" unless set otherwise).
  std::string Provider() const;
  // Only while closed.
  void SetProvider(const std::string& value);

  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool value) { FLoginPrompt = value; }

  // Seconds; 10 unless set otherwise.
  int ConnectionTimeout() const { return FConnectionTimeout; }
  void SetConnectionTimeout(int seconds);

  bool Connected() const { return FLink != nullptr; }
  // True opens the connection before returning, or throws Exception with the
  // reason (the driver's text where the driver was reached); the password and
  // the connection string never appear in it. False closes it.
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

private:
  friend class TADOBoundComponent;

  std::string FConnectionString;
  std::string FProvider = "MSDASQL.1";
  bool FLoginPrompt = true;
  int FConnectionTimeout = 10;
  std::unique_ptr<TOdbcLink> FLink;
  // The data sets and commands bound to this connection, told when it goes.
  std::vector<TADOBoundComponent*> FBound;
};
