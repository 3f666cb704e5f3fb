#include "platform/vcl/GroupBox.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <qdrawutil.h>

#include "platform/vcl/QtBridge.h"

namespace {

// An etched frame through the caption line around the control's own colour:
// the style's frame would tint the inside.
class TGroupBoxWidget : public QGroupBox {
protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1);
    if (title().isEmpty())
      return;
    const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
  }
};

}

RTL_CLASS_IMPL(TGroupBox, TWinControl)

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, new TGroupBoxWidget)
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
