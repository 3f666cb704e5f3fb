#include "platform/vcl/Label.h"

#include <QLabel>

#include "platform/vcl/FontChoice.h"
#include "platform/vcl/QtBridge.h"

namespace {
Qt::Alignment QtAlignment(TAlignment alignment)
{
  switch (alignment) {
  case taCenter: return Qt::AlignHCenter | Qt::AlignTop;
  case taRightJustify: return Qt::AlignRight | Qt::AlignTop;
  default: return Qt::AlignLeft | Qt::AlignTop;
  }
}
}

RTL_CLASS_IMPL(TLabel, TControl)

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel)
{
  FClickOnRelease = true;
  static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(FAlignment));
  FitText();
}

void TLabel::SetAutoSize(bool autoSize)
{
  FAutoSize = autoSize;
  FitText();
}

void TLabel::SetAlignment(TAlignment alignment)
{
  FAlignment = alignment;
  static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment));
}

void TLabel::TextChanged()
{
  static_cast<QLabel*>(Widget())->setText(vcl::ToQString(Text()));
  FitText();
}

void TLabel::ApplyFont()
{
  TControl::ApplyFont();
  FitText();
}

void TLabel::Resized()
{
  TControl::Resized();
  // A label of a fixed width fits its text to the new width; one that sizes
  // itself keeps the bounds given until its text or font changes.
  if (!FAutoSize)
    FitText();
}

void TLabel::FitText()
{
  auto* label = static_cast<QLabel*>(Widget());
  // A label of a fixed width narrows its own font only as far as its text
  // needs; a label of its parent's font shows that as the parent has it.
  if (!ParentFont()) {
    const QFont font = vcl::ToQFont(*Font());
    label->setFont(FAutoSize ? font : vcl::FittedFont(font, label->text(), Width()));
  }
  if (FAutoSize) {
    QSize size = label->sizeHint();
    SetBounds(Left(), Top(), size.width(), size.height());
  }
}

RTL_CLASS_IMPL(TStaticText, TWinControl)

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner, new QLabel)
{
  FClickOnRelease = true;
  static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(FAlignment));
  SetBounds(0, 0, 65, 17);
}

void TStaticText::SetAlignment(TAlignment alignment)
{
  FAlignment = alignment;
  static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment));
}

void TStaticText::TextChanged() { static_cast<QLabel*>(Widget())->setText(vcl::ToQString(Text())); }
