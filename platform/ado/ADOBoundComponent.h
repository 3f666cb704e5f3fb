#pragma once

#include <string>

#include "platform/rtl/Component.h"

class TADOConnection;

// What data sets and commands share: the connection they are bound to and a
// command text. A bound component leaves its connection when it goes; a
// connection that goes first unbinds it.
class TADOBoundComponent : public TComponent {
public:
  ~TADOBoundComponent() override;

  // nullptr once the connection is destroyed.
  TADOConnection* Connection() const { return FConnection; }
  void SetConnection(TADOConnection* value);

  const std::string& CommandText() const { return FCommandText; }
  void SetCommandText(const std::string& value) { FCommandText = value; }

protected:
  explicit TADOBoundComponent(TComponent* AOwner) : TComponent(AOwner) {}

private:
  friend class TADOConnection;

  TADOConnection* FConnection = nullptr;
  std::string FCommandText;
};
