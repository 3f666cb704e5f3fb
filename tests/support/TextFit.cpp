#include "tests/support/TextFit.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"

namespace {

// What a user may type into a memo or an edit of the layouts: a Latin title
// with descenders, and a Traditional Chinese one.
const QString TypedTexts[] = {QStringLiteral("Function Q, gjpy"), QString::fromUtf8("程式尚未建立，報表檔案")};

// The height of the line that text takes in font: its highest ascent and
// lowest descent, fallback faces included.
double LineHeight(const QFont& font, const QString& text)
{
  QTextLayout layout(text, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return line.ascent() + line.descent();
}

// The one-line text a label or button without a glyph shows, and its room; false for other controls.
bool OneLineText(QWidget* widget, QString& text, double& room)
{
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    text = label->text();
    room = label->width();
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->icon().isNull()) {
    text = button->text().remove(u'&');
    room = button->contentsRect().width();
    return true;
  }
  return false;
}

void Measure(const std::string& name, const QString& text, double size, double room, std::vector<std::string>& faults)
{
  if (size > room)
    faults.push_back(name + " \"" + text.toStdString() + "\": " + std::to_string(size) + " > " + std::to_string(room));
}

}

std::vector<std::string> TextsThatDoNotFit(TForm& form)
{
  std::vector<std::string> faults;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form.Components(i));
    QWidget* widget = vcl::WidgetOf(control);
    if (!widget)
      continue;
    const std::string name = control->Name();
    const QFontMetricsF metrics(widget->font());
    QString text;
    double room = 0;
    if (OneLineText(widget, text, room)) {
      // The layouts size a label to its text's advance.
      Measure(name, text, metrics.horizontalAdvance(text), room, faults);
      if (qobject_cast<QLabel*>(widget))
        Measure(name, text, LineHeight(widget->font(), text), widget->height(), faults);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
      // The first line starts below the document's margin; the viewport clips below.
      const double room = memo->viewport()->height() - memo->document()->documentMargin();
      for (const QString& text : TypedTexts)
        Measure(name, text, LineHeight(widget->font(), text), room, faults);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // A line edit keeps a pixel above and below its text inside the frame.
      const double room = edit->contentsRect().height() - 2;
      for (const QString& text : TypedTexts)
        Measure(name, text, LineHeight(widget->font(), text), room, faults);
    }
  }
  return faults;
}

std::vector<std::string> TextsNarrowedThatFit(TForm& form)
{
  std::vector<std::string> faults;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    QWidget* widget = vcl::WidgetOf(dynamic_cast<TControl*>(form.Components(i)));
    QString text;
    double room = 0;
    if (!widget || !OneLineText(widget, text, room))
      continue;
    const int stretch = widget->font().stretch();
    if (stretch == QFont::AnyStretch || stretch >= QFont::Unstretched)
      continue;
    QFont own = widget->font();
    own.setStretch(QFont::Unstretched);
    if (QFontMetricsF(own).horizontalAdvance(text) <= room)
      faults.push_back(form.Components(i)->Name() + " \"" + text.toStdString() + "\" at " + std::to_string(stretch) + " %");
  }
  return faults;
}
