#include "platform/vcl/Memo.h"

#include <QPlainTextEdit>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TMemo, TWinControl)

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new QPlainTextEdit)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  auto* memo = static_cast<QPlainTextEdit*>(Widget());
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  WatchWidget(memo->viewport());
  QObject::connect(memo, &QPlainTextEdit::textChanged, EventContext(), [this] {
    if (OnChange)
      vcl::RunEvent(this, [this] { OnChange(this); });
  });
}

std::string TMemo::Text() const
{
  std::string plain = vcl::FromQString(static_cast<QPlainTextEdit*>(Widget())->toPlainText());
  std::string text;
  for (char c : plain) {
    if (c == '\n')
      text += "\r\n";
    else
      text += c;
  }
  return text;
}

void TMemo::SetText(const std::string& text)
{
  // Every line break, CR LF, lone CR or lone LF, is one line break.
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      plain += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else
      plain += text[i];
  }
  static_cast<QPlainTextEdit*>(Widget())->setPlainText(vcl::ToQString(plain));
}

void TMemo::ApplyColor()
{
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(palette);
  Widget()->update();
}
