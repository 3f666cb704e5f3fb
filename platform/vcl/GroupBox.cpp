#include "platform/vcl/GroupBox.h"

#include <QFontMetrics>
#include <QGroupBox>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TGroupBox, TWinControl)

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, new QGroupBox)
{
  FClickOnRelease = true;
  SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::ClientRect() const
{
  // The caption line is kept free even without a caption, as the frame is
  // drawn through its middle.
  int top = QFontMetrics(Widget()->font()).height();
  return {2, top + 2, std::max(2, Width() - 2), std::max(top + 2, Height() - 2)};
}

void TGroupBox::TextChanged() { static_cast<QGroupBox*>(Widget())->setTitle(vcl::ToQString(Text())); }
