/*
 * A top-aligned bar, 150 by 29, in the button-face colour, that does not lay out its children.
 */
#include "platform/vcl/ToolBar.h"

#include <QWidget>

RTL_CLASS_IMPL(TToolBar, TWinControl)

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner, new QWidget)
{
  FAlignsChildren = false;
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
}
