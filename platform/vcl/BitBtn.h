#pragma once

#include "platform/vcl/Button.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkClose };

// A push button with a glyph. Its kinds bring their caption and glyph: OK
// (modal result 1, default), Cancel (modal result 2, Escape clicks it) and
// Close ("&Close"; a click closes its form instead of raising OnClick).
// Glyph and caption are laid out by Margin and Spacing (GlyphCaption.h).
class TBitBtn : public TButton {
  RTL_CLASS(TBitBtn)

public:
  explicit TBitBtn(TComponent* AOwner);

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind kind);
  // Setting takes a copy; the button shows the bitmap that Glyph() gives.
  TBitmap* Glyph() { return &FGlyph; }
  void SetGlyph(const TBitmap& glyph) { FGlyph.Assign(glyph); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int spacing);

  void Click() override;

protected:
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:

  TBitBtnKind FKind = bkCustom;
  TBitmap FGlyph;
  int FNumGlyphs = 1;
  int FMargin = -1;
  int FSpacing = 4;
};
