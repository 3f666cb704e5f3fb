#include "platform/vcl/SpeedButton.h"

#include <QPixmap>
#include <QToolButton>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TSpeedButton, TControl)

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, new QToolButton)
{
  auto* button = static_cast<QToolButton*>(Widget());
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  SetBounds(0, 0, 23, 22);
  FGlyph.OnChange = [this](TObject*) {
    FNumGlyphs = vcl::GlyphCount(FGlyph);
    ShowGlyph();
  };
  QObject::connect(button, &QToolButton::clicked, EventContext(), [this] { vcl::RunEvent(this, [this] { Click(); }); });
}

void TSpeedButton::SetNumGlyphs(int count)
{
  FNumGlyphs = std::clamp(count, 1, 4);
  ShowGlyph();
}

void TSpeedButton::ShowGlyph()
{
  auto* button = static_cast<QToolButton*>(Widget());
  QImage image = vcl::GlyphImage(FGlyph, FNumGlyphs);
  button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  button->setIconSize(image.isNull() ? QSize() : image.size());
  button->setToolButtonStyle(Text().empty() ? Qt::ToolButtonIconOnly
                             : image.isNull() ? Qt::ToolButtonTextOnly
                                              : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::TextChanged()
{
  static_cast<QToolButton*>(Widget())->setText(vcl::ToQString(Text()));
  ShowGlyph();
}
