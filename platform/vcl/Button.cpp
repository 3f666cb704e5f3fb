/*
 * A push button built on a QPushButton. The widget's clicked signal runs Click through RunEvent,
 * and Click hands the button's modal result to the form before OnClick runs.
 */
#include "platform/vcl/Button.h"

#include <QPushButton>

#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TButton, TWinControl)

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton)
{
  FFocusable = true;
  FClickOnEnter = true;
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  auto* button = static_cast<QPushButton*>(Widget());
  // Qt's own auto-default behaviour is turned off, so Enter handling is left to this layer.
  button->setAutoDefault(false);
  // With EventContext as the context, the connection ends when the control's event object is
  // deleted.
  QObject::connect(button, &QPushButton::clicked, EventContext(), [this] { vcl::RunEvent(this, [this] { Click(); }); });
}

void TButton::Click()
{
  if (TForm* form = vcl::HandlingForm(this))
    form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::TextChanged() { static_cast<QPushButton*>(Widget())->setText(vcl::ToQString(Text())); }
