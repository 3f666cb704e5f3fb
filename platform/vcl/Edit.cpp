#include "platform/vcl/Edit.h"

#include <QLineEdit>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TEdit, TWinControl)

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  auto* edit = static_cast<QLineEdit*>(Widget());
  QObject::connect(edit, &QLineEdit::textChanged, EventContext(), [this] {
    if (OnChange)
      vcl::RunEvent(this, [this] { OnChange(this); });
  });
}

std::string TEdit::Text() const { return vcl::FromQString(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(const std::string& text) { static_cast<QLineEdit*>(Widget())->setText(vcl::ToQString(text)); }

void TEdit::ApplyColor()
{
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(palette);
}
