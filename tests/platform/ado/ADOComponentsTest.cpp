#include <gtest/gtest.h>

#include "platform/ado/ADOCommand.h"
#include "platform/ado/ADOConnection.h"
#include "platform/ado/ADODataSet.h"
#include "platform/ado/DataSource.h"

namespace {
TEST(ADOComponents, ClassReferencesMakeOwnedComponents)
{
  TComponent owner(nullptr);
  for (const TMetaClass* c : {&TADOConnection::StaticClass(), &TADODataSet::StaticClass(),
                              &TADOCommand::StaticClass(), &TDataSource::StaticClass()}) {
    EXPECT_EQ(c->ClassParent(), &TComponent::StaticClass());
    TComponent* made = c->Create(&owner);
    EXPECT_EQ(&made->ClassType(), c);
    EXPECT_EQ(made->Owner(), &owner);
  }
  EXPECT_EQ(TADOConnection::StaticClass().ClassName(), "TADOConnection");
  EXPECT_EQ(owner.ComponentCount(), 4);
}

// A form destroys its components last made first, so the connection goes
// before the data sets and commands bound to it, and the data set before its
// data source: each link must let go of what is gone.
TEST(ADOComponents, LinksLetGoOfWhatIsDestroyed)
{
  TComponent form(nullptr);
  auto* source = new TDataSource(&form);
  auto* dataSet = new TADODataSet(&form);
  auto* command = new TADOCommand(&form);
  auto* connection = new TADOConnection(&form);
  source->SetDataSet(dataSet);
  dataSet->SetConnection(connection);
  command->SetConnection(connection);
  dataSet->SetCommandText("select 1");
  EXPECT_EQ(source->DataSet(), dataSet);
  EXPECT_EQ(dataSet->Connection(), connection);
  EXPECT_EQ(dataSet->CommandText(), "select 1");

  delete connection;
  EXPECT_EQ(dataSet->Connection(), nullptr);
  EXPECT_EQ(command->Connection(), nullptr);
  delete dataSet;
  EXPECT_EQ(source->DataSet(), nullptr);

  auto* other = new TADOConnection(&form);
  command->SetConnection(other);
  delete command;
  delete other;
}
}
