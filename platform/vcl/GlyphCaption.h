#pragma once

// Draws a button's glyph and caption, for platform code only (the button
// classes): the glyph left of the caption, Margin pixels from the left edge
// and Spacing pixels between the two; with Margin -1 the pair is centred,
// with Spacing -1 the caption is centred in the room right of the glyph.
// Both are centred vertically; a caption may hold line breaks.

#include <QPoint>
#include <QRect>

class QPainter;
class QWidget;
class TButtonGlyph;
class TControl;

namespace vcl {

struct TGlyphCaptionLayout {
  QPoint Glyph;
  QRect Caption;
};

// Where a glyph of glyphSize and a caption of captionSize go in bounds.
TGlyphCaptionLayout LayOutGlyphCaption(const QRect& bounds, QSize glyphSize, QSize captionSize, int margin, int spacing);

// Paints the glyph (its normal picture, or the disabled one where the glyph
// holds one, else a greyed copy) and the caption of button on its widget,
// laid out by the button's glyph settings.
// The button's own Enabled decides the look, not its parents': a button on a
// disabled bar looks as it is, as the original draws it.
void PaintGlyphCaption(QPainter& painter, const QRect& bounds, TControl& button, const TButtonGlyph& glyph, bool down);

}
