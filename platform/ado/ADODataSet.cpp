/*
 * Destroying a data set clears the back pointer of each linked data source, so its DataSet() then
 * yields nullptr.
 */
#include "platform/ado/ADODataSet.h"

#include "platform/ado/DataSource.h"

RTL_CLASS_IMPL(TADODataSet, TComponent)

TADODataSet::TADODataSet(TComponent* AOwner) : TADOBoundComponent(AOwner) {}

TADODataSet::~TADODataSet()
{
  for (TDataSource* s : FDataSources)
    s->FDataSet = nullptr;
}
