#pragma once

#include "platform/vcl/WinControl.h"

// A framed group with an optional caption; aligned children are laid out
// below the caption line, inside the frame.
class TGroupBox : public TWinControl {
  RTL_CLASS(TGroupBox)

public:
  explicit TGroupBox(TComponent* AOwner);

  TRect ClientRect() const override;

protected:
  void TextChanged() override;
};
