#pragma once

#include "platform/rtl/Component.h"

class TADODataSet;

// Links data-aware controls (grids) to a data set.
class TDataSource : public TComponent {
  RTL_CLASS(TDataSource)

public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  // nullptr once the data set is destroyed.
  TADODataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TADODataSet* value);

private:
  friend class TADODataSet;

  TADODataSet* FDataSet = nullptr;
};
