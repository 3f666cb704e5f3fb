#include "platform/vcl/Edit.h"

#include <limits>

#include <QLineEdit>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TEdit, TWinControl)

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  auto* edit = static_cast<QLineEdit*>(Widget());
  // Qt's default limit of 32767 characters would cut a longer text short.
  edit->setMaxLength(std::numeric_limits<int>::max());
  QObject::connect(edit, &QLineEdit::textChanged, EventContext(), [this] {
    if (OnChange)
      vcl::RunEvent(this, [this] { OnChange(this); });
  });
}

std::string TEdit::Text() const
{
  // The edit counts as modified from the user's first change on.
  const auto* edit = static_cast<QLineEdit*>(Widget());
  return edit->isModified() ? vcl::FromQString(edit->text()) : FGiven;
}

void TEdit::SetText(const std::string& text)
{
  FGiven = text;
  static_cast<QLineEdit*>(Widget())->setText(vcl::ToQString(text));
}

void TEdit::ApplyColor()
{
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(palette);
}
