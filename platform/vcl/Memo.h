#pragma once

#include "platform/vcl/WinControl.h"

// A multi-line edit: long lines wrap on screen, Enter and Shift+Enter start a
// new line, Tab moves the focus, no scroll bars. Its text is its lines joined
// by CR LF, with none after the last line; the wrapping adds none.
//
// Until the user edits it, the memo gives back exactly the bytes it was
// given, line breaks of any kind and bytes that are no UTF-8 included; once
// edited, it gives what it shows.
class TMemo : public TWinControl {
  RTL_CLASS(TMemo)

public:
  explicit TMemo(TComponent* AOwner);

  std::string Text() const override;
  void SetText(const std::string& text) override;

  TNotifyEvent OnChange;

protected:
  void ApplyColor() override;

private:
  std::string FGiven;
};
