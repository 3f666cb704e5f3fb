#include "platform/vcl/Label.h"

#include <QLabel>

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

void TLabel::FitText()
{
  if (!FAutoSize)
    return;
  QSize size = static_cast<QLabel*>(Widget())->sizeHint();
  SetBounds(Left(), Top(), size.width(), size.height());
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
