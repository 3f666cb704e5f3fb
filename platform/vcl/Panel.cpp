/*
 * Draws the panel in its widget's paint event from the panel's bevels, width, alignment and
 * caption, read through friend access. A bevel setting realigns the children and repaints, as it
 * changes ClientRect; caption and alignment changes only repaint.
 */
#include "platform/vcl/Panel.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include "platform/vcl/QtBridge.h"

class TPanelWidget : public QWidget {
public:
  TPanel* Panel = nullptr;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    QRect r = rect();
    // The outer bevel is drawn first and the inner one inside it, each insetting by FBevelWidth.
    // Two bevels of width 2 leave the caption 4 pixels in from every side.
    for (TBevelCut bevel : {Panel->FBevelOuter, Panel->FBevelInner}) {
      if (bevel == bvNone)
        continue;
      qDrawShadePanel(&painter, r, palette(), bevel == bvLowered, Panel->FBevelWidth);
      r.adjust(Panel->FBevelWidth, Panel->FBevelWidth, -Panel->FBevelWidth, -Panel->FBevelWidth);
    }
    if (Panel->Text().empty())
      return;
    int align = Panel->FAlignment == taCenter ? Qt::AlignHCenter : Panel->FAlignment == taLeftJustify ? Qt::AlignLeft : Qt::AlignRight;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, vcl::ToQString(Panel->Text()));
  }
};

RTL_CLASS_IMPL(TPanel, TWinControl)

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new TPanelWidget)
{
  static_cast<TPanelWidget*>(Widget())->Panel = this;
  FClickOnRelease = true;
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

TRect TPanel::ClientRect() const
{
  // The same inset the painting uses. The max keeps the right and bottom from falling before the
  // left and top on a panel smaller than twice the inset.
  int inset = ((FBevelOuter != bvNone) + (FBevelInner != bvNone)) * FBevelWidth;
  return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
  FBevelOuter = bevel;
  Changed();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
  FBevelInner = bevel;
  Changed();
}

void TPanel::SetBevelWidth(int width)
{
  FBevelWidth = width;
  Changed();
}

void TPanel::SetAlignment(TAlignment alignment)
{
  FAlignment = alignment;
  Widget()->update();
}

void TPanel::Changed()
{
  Realign();
  Widget()->update();
}

void TPanel::TextChanged() { Widget()->update(); }
