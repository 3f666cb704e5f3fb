#include "platform/vcl/Memo.h"

#include <utility>
#include <vector>

#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TMemo, TWinControl)

namespace {

// The widget lays out only the lines it shows, but each line whole, and
// wrapping one long word costs time that grows with the square of its length
// (a line of 1 MB took minutes). A line longer than this is shown as parts of
// about this length, each starting a new line on screen; the breaks between
// them are no line breaks of the text.
constexpr qsizetype LongLine = 4096;

// Where a long line was cut: a cursor just before the separator that the cut
// put in, and one just after it that stays there when text is typed at it.
// While they are one character apart, that character is the cut's separator;
// once the user deletes it they meet.
struct TCut {
  QTextCursor Before;
  QTextCursor After;
  bool Alive() const { return After.position() - Before.position() == 1; }
};

class TMemoWidget : public QPlainTextEdit {
public:
  std::vector<TCut> Cuts;

protected:
  // Shift+Enter would put in a line separator, which the text keeps as it
  // stands: it starts a new line, as Enter does.
  void keyPressEvent(QKeyEvent* event) override
  {
    if (event->matches(QKeySequence::InsertLineSeparator)) {
      QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                      event->isAutoRepeat(), event->count());
      QPlainTextEdit::keyPressEvent(&enter);
      event->setAccepted(enter.isAccepted());
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
  // Qt's own paste reads the first format the data offers, also where it
  // offers none (the clipboard of a display that nobody owns, or whose owner
  // names no format), and crashes there: a memo takes the text alone, where
  // there is one.
  void insertFromMimeData(const QMimeData* source) override
  {
    if (source && source->hasText())
      insertPlainText(source->text());
  }
};

TMemoWidget* MemoWidget(const TMemo* memo) { return static_cast<TMemoWidget*>(memo->Widget()); }

// The end of the part of a long line that starts at start: after its last
// blank in the part's last quarter, where there is one, so that the cut
// looks like a wrap; never between the halves of a surrogate pair.
qsizetype PartEnd(const QString& line, qsizetype start)
{
  qsizetype end = start + LongLine;
  if (end >= line.size())
    return line.size();
  const qsizetype from = end - LongLine / 4;
  const qsizetype blank = QStringView(line).mid(from, end - from).lastIndexOf(u' ');
  if (blank >= 0)
    return from + blank + 1;
  return line.at(end).isLowSurrogate() ? end - 1 : end;
}

}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new TMemoWidget)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  auto* memo = MemoWidget(this);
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
  const QTextDocument* document = MemoWidget(this)->document();
  // The document counts as modified from the user's first edit until it is
  // undone.
  if (!document->isModified())
    return FGiven;
  std::vector<bool> cut(static_cast<std::size_t>(document->characterCount()), false);
  for (const TCut& c : MemoWidget(this)->Cuts)
    if (c.Alive())
      cut[static_cast<std::size_t>(c.Before.position())] = true;
  // The raw text keeps what the plain text would change: no-break spaces,
  // and line separators as the text holds them.
  const QString raw = document->toRawText();
  QString text;
  text.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw.at(i) != QChar::ParagraphSeparator)
      text += raw.at(i);
    else if (!cut[static_cast<std::size_t>(i)])
      text += u"\r\n";
  }
  return vcl::FromQString(text);
}

void TMemo::SetText(const std::string& text)
{
  FGiven = text;
  // Every line break, CR LF, lone CR or lone LF, is one line of the memo.
  std::vector<QString> lines{QString()};
  const QString all = vcl::ToQString(text);
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all.at(i) == u'\r' || all.at(i) == u'\n') {
      if (all.at(i) == u'\r' && i + 1 < all.size() && all.at(i + 1) == u'\n')
        ++i;
      lines.emplace_back();
    } else
      lines.back() += all.at(i);
  }
  QString shown;
  std::vector<qsizetype> cuts;
  for (const QString& line : lines) {
    if (&line != &lines.front())
      shown += u'\n';
    qsizetype start = 0;
    for (qsizetype end = PartEnd(line, start); end < line.size(); start = end, end = PartEnd(line, start)) {
      shown += QStringView(line).mid(start, end - start);
      cuts.push_back(shown.size());
      shown += u'\n';
    }
    shown += QStringView(line).mid(start);
  }
  TMemoWidget* memo = MemoWidget(this);
  memo->Cuts.clear();
  memo->setPlainText(shown);
  // Placed inside an edit block, which changes nothing, so that placing a
  // cursor does not lay out its line.
  QTextCursor placing(memo->document());
  placing.beginEditBlock();
  for (qsizetype at : cuts) {
    TCut c{QTextCursor(memo->document()), QTextCursor(memo->document())};
    c.Before.setPosition(static_cast<int>(at));
    c.After.setPosition(static_cast<int>(at + 1));
    c.After.setKeepPositionOnInsert(true);
    memo->Cuts.push_back(std::move(c));
  }
  placing.endEditBlock();
}

void TMemo::ApplyColor()
{
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(palette);
  Widget()->update();
}
