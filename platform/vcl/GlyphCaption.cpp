/*
 * Lays out and paints a button glyph left of its caption, with margin and spacing, where -1 means
 * centring. GlyphFor picks the glyph picture: the bitmap's first picture when enabled, its second
 * when disabled and it holds two or more, else a style-greyed copy. PaintGlyphCaption measures the
 * caption, lays both out in bounds shifted by one pixel when down, and draws the caption plain or
 * engraved.
 */
#include "platform/vcl/GlyphCaption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "platform/vcl/ButtonGlyph.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/QtBridge.h"

namespace vcl {

namespace {
// TextShowMnemonic draws an ampersand-marked letter underlined instead of showing the ampersand.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;

// Captions break lines at CR LF as well as at LF.
QString CaptionText(const std::string& caption)
{
  QString text = ToQString(caption);
  // CR LF is replaced first so the pair gives one break; a CR left alone after that also becomes a
  // break.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QImage GlyphFor(const TBitmap& glyph, int numGlyphs, bool enabled, const QWidget* widget)
{
  QImage normal = GlyphImage(glyph, numGlyphs);
  if (enabled || normal.isNull())
    return normal;
  if (numGlyphs >= 2) {
    // The disabled picture is the second one; GlyphImage cuts the first, so
    // cut a copy shifted by one picture.
    int width = glyph.Width() / numGlyphs;
    TBitmap second;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * glyph.Height()));
    for (int y = 0; y < glyph.Height(); ++y)
      for (int x = 0; x < width; ++x)
        pixels.push_back(glyph.Pixel(width + x, y));
    second.SetPixels(width, glyph.Height(), std::move(pixels));
    return GlyphImage(second, 1);
  }
  QStyleOption option;
  option.initFrom(widget);
  return widget->style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(normal), &option).toImage();
}
}

TGlyphCaptionLayout LayOutGlyphCaption(const QRect& bounds, QSize glyphSize, QSize captionSize, int margin, int spacing)
{
  // An empty size counts as zero width, so a missing glyph or caption takes no room.
  int glyphWidth = glyphSize.isEmpty() ? 0 : glyphSize.width();
  int captionWidth = captionSize.isEmpty() ? 0 : captionSize.width();
  // Without both there is nothing to keep apart.
  if (glyphWidth == 0 || captionWidth == 0)
    spacing = 0;
  if (margin == -1) {
    if (spacing == -1) {
      // Equal room before, between and after.
      margin = (bounds.width() - glyphWidth - captionWidth) / 3;
      spacing = margin;
    } else
      margin = (bounds.width() - glyphWidth - spacing - captionWidth) / 2;
  } else if (spacing == -1)
    spacing = (bounds.width() - margin - glyphWidth - captionWidth) / 2;
  int glyphLeft = bounds.left() + margin;
  TGlyphCaptionLayout layout;
  layout.Glyph = QPoint(glyphLeft, bounds.top() + (bounds.height() - glyphSize.height()) / 2);
  layout.Caption = QRect(glyphLeft + glyphWidth + spacing, bounds.top() + (bounds.height() - captionSize.height()) / 2,
                         captionWidth, captionSize.height());
  return layout;
}

void PaintGlyphCaption(QPainter& painter, const QRect& bounds, TControl& button, const TButtonGlyph& glyph, bool down)
{
  QWidget* widget = button.Widget();
  bool enabled = button.Enabled();
  QImage image = GlyphFor(glyph.Glyph(), glyph.NumGlyphs(), enabled, widget);
  QString caption = CaptionText(button.Caption());
  QFontMetrics metrics(widget->font());
  // Measured with the mnemonic flag so an ampersand does not count toward the width.
  QSize captionSize = caption.isEmpty() ? QSize() : metrics.size(Qt::TextShowMnemonic, caption);
  // Pressed, the whole layout moves one pixel right and down; the clip below keeps it to the
  // unshifted bounds.
  QRect room = down ? bounds.translated(1, 1) : bounds;
  TGlyphCaptionLayout layout = LayOutGlyphCaption(room, image.size(), captionSize, glyph.Margin(), glyph.Spacing());
  // Saved and restored so the clip, font and pen set here do not reach the caller's painter.
  painter.save();
  painter.setClipRect(bounds);
  if (!image.isNull())
    painter.drawImage(layout.Glyph, image);
  if (!caption.isEmpty()) {
    painter.setFont(widget->font());
    if (enabled) {
      painter.setPen(widget->palette().color(QPalette::Active, QPalette::ButtonText));
      painter.drawText(layout.Caption, kTextFlags, caption);
    } else {
      // Engraved, as disabled captions are drawn: a light copy one pixel
      // down and right under the grey text.
      painter.setPen(QColor(255, 255, 255));
      painter.drawText(layout.Caption.translated(1, 1), kTextFlags, caption);
      painter.setPen(QColor(128, 128, 128));
      painter.drawText(layout.Caption, kTextFlags, caption);
    }
  }
  painter.restore();
}

}
