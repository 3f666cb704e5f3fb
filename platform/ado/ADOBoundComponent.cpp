/*
 * Keeps a bound component and its connection's FBound list in step: rebinding leaves the old list
 * and joins the new one.
 */
#include "platform/ado/ADOBoundComponent.h"

#include "platform/ado/ADOConnection.h"

TADOBoundComponent::~TADOBoundComponent() { SetConnection(nullptr); }

void TADOBoundComponent::SetConnection(TADOConnection* value)
{
  if (FConnection)
    std::erase(FConnection->FBound, this);
  FConnection = value;
  if (FConnection)
    FConnection->FBound.push_back(this);
}
