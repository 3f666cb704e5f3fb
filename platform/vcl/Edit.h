#pragma once

#include "platform/vcl/WinControl.h"

// A one-line text edit, without a length limit of its own. Until the user
// edits it, it gives back exactly the bytes it was given, bytes that are no
// UTF-8 included; once edited, it gives what it shows.
class TEdit : public TWinControl {
  RTL_CLASS(TEdit)

public:
  explicit TEdit(TComponent* AOwner);

  std::string Text() const override;
  void SetText(const std::string& text) override;

  TNotifyEvent OnChange;

protected:
  void ApplyColor() override;

private:
  std::string FGiven;
};
