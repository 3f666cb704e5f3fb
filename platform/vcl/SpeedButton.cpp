#include "platform/vcl/SpeedButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include "platform/vcl/GlyphCaption.h"
#include "platform/vcl/LookCache.h"
#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TSpeedButton, TControl)

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, new QToolButton), TButtonGlyph(this)
{
  auto* button = static_cast<QToolButton*>(Widget());
  button->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 23, 22);
  QObject::connect(button, &QToolButton::clicked, EventContext(), [this] { vcl::RunEvent(this, [this] { Click(); }); });
}

void TSpeedButton::TextChanged()
{
  static_cast<QToolButton*>(Widget())->setText(vcl::ToQString(Text()));
}

bool TSpeedButton::WidgetEvent(QObject* target, QEvent* event)
{
  if (target != Widget() || event->type() != QEvent::Paint)
    return TControl::WidgetEvent(target, event);
  auto* button = static_cast<QToolButton*>(Widget());
  QPainter painter(button);
  bool down = button->isDown();
  // The face covers the whole button, so nothing that the parent draws
  // behind it (a panel's caption) shows through; raised, sunken while pressed.
  // Buttons alike (the slot indicators) share one drawing of their face.
  QStyleOption option;
  option.initFrom(button);
  option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.drawPixmap(0, 0, vcl::CachedLook(QStringLiteral("speedbutton"), button, option, button->palette().color(QPalette::Button),
                                           [&](QPainter& face) {
                                             button->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &face, button);
                                           }));
  vcl::PaintGlyphCaption(painter, button->rect().adjusted(1, 1, -1, -1), *this, *this, down);
  return true;
}
