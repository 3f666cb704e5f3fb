#pragma once

#include "platform/vcl/WinControl.h"

// A one-line text edit.
class TEdit : public TWinControl {
  RTL_CLASS(TEdit)

public:
  explicit TEdit(TComponent* AOwner);

  std::string Text() const override;
  void SetText(const std::string& text) override;

  TNotifyEvent OnChange;

protected:
  void ApplyColor() override;
};
