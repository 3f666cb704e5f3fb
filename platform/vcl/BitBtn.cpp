/*
 * A button with a glyph that paints itself. For a paint event of its own widget, it draws the
 * style's bevel, then the glyph and caption through PaintGlyphCaption, then a focus frame when
 * focused, and consumes the event. SetKind fills in the caption, modal result, default or cancel
 * flag and glyph of the stock kinds. Click lets the Close kind close its form.
 */
#include "platform/vcl/BitBtn.h"

#include <QEvent>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>

#include "platform/vcl/Form.h"
#include "platform/vcl/GlyphCaption.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StockGlyphs.h"

RTL_CLASS_IMPL(TBitBtn, TButton)

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), TButtonGlyph(this) {}

void TBitBtn::SetKind(TBitBtnKind kind)
{
  // Nothing set by an earlier kind is undone: a change from bkOK to bkCustom keeps the caption,
  // modal result, default flag and glyph.
  FKind = kind;
  switch (kind) {
  case bkOK:
    SetCaption("OK");
    SetModalResult(mrOk);
    SetDefault(true);
    Glyph()->LoadFromXpm(vcl::OkGlyph);
    break;
  case bkCancel:
    SetCaption("Cancel");
    SetModalResult(mrCancel);
    SetCancel(true);
    Glyph()->LoadFromXpm(vcl::CancelGlyph);
    break;
  case bkClose:
    SetCaption("&Close");
    Glyph()->LoadFromXpm(vcl::CloseGlyph);
    break;
  case bkCustom:
    break;
  }
}

bool TBitBtn::WidgetEvent(QObject* target, QEvent* event)
{
  // Other events, and events of inner widgets, get the button's usual handling.
  if (target != Widget() || event->type() != QEvent::Paint)
    return TButton::WidgetEvent(target, event);
  auto* button = static_cast<QPushButton*>(Widget());
  QStylePainter painter(button);
  QStyleOptionButton option;
  option.initFrom(button);
  // The bevel is drawn sunken while the button is held down; the same down state is passed on for
  // the glyph and caption.
  option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  if (Default())
    option.features |= QStyleOptionButton::DefaultButton;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  // The glyph and caption are laid out inside the widget's rect, inset by 2 pixels on each side.
  vcl::PaintGlyphCaption(painter, button->rect().adjusted(2, 2, -2, -2), *this, *this, button->isDown());
  if (button->hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(button);
    focus.rect = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  return true;
}

void TBitBtn::Click()
{
  // When HandlingForm gives no form, a Close button falls through to the usual click with its
  // modal result and OnClick.
  if (FKind == bkClose) {
    if (TForm* form = vcl::HandlingForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}
