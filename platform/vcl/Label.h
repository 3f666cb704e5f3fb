#pragma once

#include "platform/vcl/Control.h"
#include "platform/vcl/WinControl.h"

// A text on its parent's background; with AutoSize (the default) it takes
// the size of its text, else a text wider than the label is narrowed to fit.
class TLabel : public TControl {
  RTL_CLASS(TLabel)

public:
  explicit TLabel(TComponent* AOwner);

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

protected:
  void Resized() override;
  void TextChanged() override;
  void ApplyFont() override;

private:
  void FitText();

  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
};

// A text in a window of its own; it takes its own clicks but not the focus.
class TStaticText : public TWinControl {
  RTL_CLASS(TStaticText)

public:
  explicit TStaticText(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

protected:
  void TextChanged() override;

private:
  TAlignment FAlignment = taLeftJustify;
};
