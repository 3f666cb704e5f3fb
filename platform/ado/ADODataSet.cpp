#include "platform/ado/ADODataSet.h"

#include "platform/ado/ADOConnection.h"
#include "platform/ado/DataSource.h"

RTL_CLASS_IMPL(TADODataSet, TComponent)

TADODataSet::TADODataSet(TComponent* AOwner) : TComponent(AOwner) {}

TADODataSet::~TADODataSet()
{
  SetConnection(nullptr);
  for (TDataSource* s : FDataSources)
    s->FDataSet = nullptr;
}

void TADODataSet::SetConnection(TADOConnection* value)
{
  if (FConnection)
    std::erase(FConnection->FDataSets, this);
  FConnection = value;
  if (FConnection)
    FConnection->FDataSets.push_back(this);
}
