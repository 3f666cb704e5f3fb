#pragma once

#include "platform/vcl/WinControl.h"

// A push button. A click first gives the form the button's modal result,
// then raises OnClick; Enter on the focused button clicks it, and Escape
// anywhere on the form clicks a button with Cancel set.
class TButton : public TWinControl {
  RTL_CLASS(TButton)

public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool cancel) { FCancel = cancel; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }

  void Click() override;

protected:
  void TextChanged() override;

private:
  TModalResult FModalResult = mrNone;
  bool FCancel = false;
  bool FDefault = false;
};
