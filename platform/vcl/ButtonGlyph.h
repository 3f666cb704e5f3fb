#pragma once

#include "platform/vcl/Graphics.h"

class TControl;

// The glyph of a button with a picture beside its caption, and how the two
// sit: Margin and Spacing as GlyphCaption.h lays them out. Setting Glyph
// takes a copy; Glyph() is the bitmap the button shows, so drawing into it
// changes the button's picture. Every change repaints the button.
class TButtonGlyph {
public:
  explicit TButtonGlyph(TControl* Button);

  TBitmap* Glyph() { return &FGlyph; }
  const TBitmap& Glyph() const { return FGlyph; }
  void SetGlyph(const TBitmap& glyph) { FGlyph.Assign(glyph); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int spacing);

private:
  void Repaint();

  TControl* FButton;
  TBitmap FGlyph;
  int FNumGlyphs = 1;
  int FMargin = -1;
  int FSpacing = 4;
};
