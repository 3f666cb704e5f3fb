#pragma once

#include <memory>
#include <string>

// One open ODBC connection through the unixODBC driver manager. Private to
// platform/ado: the system sees TADOConnection only.
class TOdbcLink {
public:
  // Connects with SQLConnect, which takes the data source, user and password
  // as arguments of their own: no value can add an attribute, whatever the
  // driver's own quoting. Never prompts. Gives up after loginTimeout seconds
  // where the driver can wait on a server. Throws Exception with the driver's
  // diagnostics (SQLSTATE and text) as ShownDiagnostic lets them be shown.
  TOdbcLink(const std::string& dataSource, const std::string& user, const std::string& password,
            int loginTimeout);
  ~TOdbcLink();
  TOdbcLink(const TOdbcLink&) = delete;
  TOdbcLink& operator=(const TOdbcLink&) = delete;

private:
  struct THandles;
  std::unique_ptr<THandles> FHandles;
};
