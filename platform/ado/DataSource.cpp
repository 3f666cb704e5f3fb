/*
 * Keeps a data source and its data set's FDataSources list in step, so a destroyed data set can
 * clear the link and a destroyed data source leaves the list.
 */
#include "platform/ado/DataSource.h"

#include "platform/ado/ADODataSet.h"

RTL_CLASS_IMPL(TDataSource, TComponent)

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TADODataSet* value)
{
  if (FDataSet)
    std::erase(FDataSet->FDataSources, this);
  FDataSet = value;
  if (FDataSet)
    FDataSet->FDataSources.push_back(this);
}
