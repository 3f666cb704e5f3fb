#pragma once

#include "platform/vcl/WinControl.h"

// A panel: its colour, a bevel, and its caption drawn centred. Aligned
// children are laid out inside the bevel.
class TPanel : public TWinControl {
  RTL_CLASS(TPanel)

public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut bevel);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int width);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

  TRect ClientRect() const override;

protected:
  void TextChanged() override;

private:
  friend class TPanelWidget;
  void Changed();

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  TAlignment FAlignment = taCenter;
};
