/*
 * Holds a button's glyph settings and repaints the button's widget after each change. A new bitmap
 * also resets NumGlyphs from vcl::GlyphCount.
 */
#include "platform/vcl/ButtonGlyph.h"

#include <algorithm>

#include <QWidget>

#include "platform/vcl/Control.h"
#include "platform/vcl/QtBridge.h"

TButtonGlyph::TButtonGlyph(TControl* Button) : FButton(Button)
{
  FGlyph.OnChange = [this](TObject*) {
    FNumGlyphs = vcl::GlyphCount(FGlyph);
    Repaint();
  };
}

void TButtonGlyph::SetNumGlyphs(int count)
{
  // The count is clamped to 1..4, so 0 becomes 1 and 7 becomes 4.
  FNumGlyphs = std::clamp(count, 1, 4);
  Repaint();
}

void TButtonGlyph::SetMargin(int margin)
{
  FMargin = margin;
  Repaint();
}

void TButtonGlyph::SetSpacing(int spacing)
{
  FSpacing = spacing;
  Repaint();
}

void TButtonGlyph::Repaint() { vcl::WidgetOf(FButton)->update(); }
