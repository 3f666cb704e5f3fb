#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Component.h"

class TADOConnection;
class TDataSource;

// A data set over an ADO connection. The system never opens one: it holds a
// command text, taken while the data set is closed, and has no rows.
class TADODataSet : public TComponent {
  RTL_CLASS(TADODataSet)

public:
  explicit TADODataSet(TComponent* AOwner);
  ~TADODataSet() override;

  // nullptr once the connection is destroyed.
  TADOConnection* Connection() const { return FConnection; }
  void SetConnection(TADOConnection* value);

  const std::string& CommandText() const { return FCommandText; }
  void SetCommandText(const std::string& value) { FCommandText = value; }

private:
  friend class TADOConnection;
  friend class TDataSource;

  TADOConnection* FConnection = nullptr;
  std::string FCommandText;
  std::vector<TDataSource*> FDataSources;
};
