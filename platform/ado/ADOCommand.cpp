/*
 * Registers TADOCommand; construction only passes the owner to the bound base.
 */
#include "platform/ado/ADOCommand.h"

RTL_CLASS_IMPL(TADOCommand, TComponent)

TADOCommand::TADOCommand(TComponent* AOwner) : TADOBoundComponent(AOwner) {}
