#pragma once

#include <vector>

#include "platform/ado/ADOBoundComponent.h"

class TDataSource;

// A data set over an ADO connection. The system never opens one: it holds a
// command text, taken while the data set is closed, and has no rows.
class TADODataSet : public TADOBoundComponent {
  RTL_CLASS(TADODataSet)

public:
  explicit TADODataSet(TComponent* AOwner);
  ~TADODataSet() override;

private:
  friend class TDataSource;

  std::vector<TDataSource*> FDataSources;
};
