#pragma once

#include "platform/vcl/Control.h"

// A button with a raised face that takes no focus, with a glyph beside its
// caption (see Margin and Spacing in GlyphCaption.h for the layout).
// Setting Glyph takes a copy; Glyph() is the bitmap the button shows, so
// drawing into it changes the button's picture.
class TSpeedButton : public TControl {
  RTL_CLASS(TSpeedButton)

public:
  explicit TSpeedButton(TComponent* AOwner);

  TBitmap* Glyph() { return &FGlyph; }
  void SetGlyph(const TBitmap& glyph) { FGlyph.Assign(glyph); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int spacing);

protected:
  void TextChanged() override;
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:

  TBitmap FGlyph;
  int FNumGlyphs = 1;
  int FMargin = -1;
  int FSpacing = 4;
};
