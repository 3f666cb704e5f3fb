#pragma once

#include "platform/ado/ADOBoundComponent.h"

// A command over an ADO connection: a command text that the system never
// executes.
class TADOCommand : public TADOBoundComponent {
  RTL_CLASS(TADOCommand)

public:
  explicit TADOCommand(TComponent* AOwner);
};
