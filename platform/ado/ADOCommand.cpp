#include "platform/ado/ADOCommand.h"

#include "platform/ado/ADOConnection.h"

RTL_CLASS_IMPL(TADOCommand, TComponent)

TADOCommand::TADOCommand(TComponent* AOwner) : TComponent(AOwner) {}

TADOCommand::~TADOCommand() { SetConnection(nullptr); }

void TADOCommand::SetConnection(TADOConnection* value)
{
  if (FConnection)
    std::erase(FConnection->FCommands, this);
  FConnection = value;
  if (FConnection)
    FConnection->FCommands.push_back(this);
}
