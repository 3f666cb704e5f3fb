#pragma once

#include <string>

#include "platform/rtl/Component.h"

class TADOConnection;

// A command over an ADO connection: a command text that the system never
// executes.
class TADOCommand : public TComponent {
  RTL_CLASS(TADOCommand)

public:
  explicit TADOCommand(TComponent* AOwner);
  ~TADOCommand() override;

  // nullptr once the connection is destroyed.
  TADOConnection* Connection() const { return FConnection; }
  void SetConnection(TADOConnection* value);

  const std::string& CommandText() const { return FCommandText; }
  void SetCommandText(const std::string& value) { FCommandText = value; }

private:
  friend class TADOConnection;

  TADOConnection* FConnection = nullptr;
  std::string FCommandText;
};
