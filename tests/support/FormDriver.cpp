/*
 * Simulates user input on forms by sending Qt events to the widgets behind the controls. It also
 * schedules actions to run once a modal window appears. The key helpers look up their target
 * through KeyTarget for each event, so a focus change caused by one key affects the next.
 * WhenModal polls from a timer, which keeps firing inside a modal window's own event loop.
 * WhenModalForm and AnswerMessageBox build on it, so they must be called before the code that
 * opens the window.
 */
#include "tests/support/FormDriver.h"

#include <chrono>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/vcl/Application.h"
#include "platform/vcl/BoxText.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"

void ClickOn(TControl* control)
{
  QWidget* widget = vcl::WidgetOf(control);
  // Clicks at the widget's centre, in the widget's own coordinates.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void DoubleClickOn(TControl* control)
{
  QWidget* widget = vcl::WidgetOf(control);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

namespace {
// Prefers the form's active control, then the window's focus widget, and falls back to the window
// itself.
QWidget* KeyTarget(TForm* form)
{
  QWidget* window = vcl::WidgetOf(form);
  if (TWinControl* active = form->ActiveControl())
    return vcl::WidgetOf(active);
  if (QWidget* focus = window->focusWidget())
    return focus;
  return window;
}
}

void PressKey(TForm* form, Word key, TShiftState shift)
{
  int qtKey = vcl::QtKeyFromVirtualKey(key);
  Qt::KeyboardModifiers modifiers = vcl::QtModifiersFromShift(shift);
  // Shift+Tab is a separate key in Qt.
  if (key == VK_TAB && shift.Contains(ssShift))
    qtKey = Qt::Key_Backtab;
  QString text;
  // Only these keys, and letters or digits without Ctrl or Alt, carry text; every other key is
  // sent with empty text.
  if (key == VK_RETURN)
    text = QStringLiteral("\r");
  else if (key == VK_ESCAPE)
    text = QString(QChar(27));
  else if (key == VK_TAB)
    text = QStringLiteral("\t");
  else if (((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
    text = shift.Contains(ssShift) ? QString(QChar(key)) : QString(QChar(key)).toLower();
  QWidget* target = KeyTarget(form);
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  // Handling the press can destroy the target, so the release is sent only if the widget still
  // exists.
  if (QPointer<QWidget> alive = target)
    QApplication::sendEvent(alive, &release);
}

void TypeText(TForm* form, const std::string& text)
{
  for (QChar c : vcl::ToQString(text)) {
    // Looked up again for each character, because a typed key can move the focus.
    QWidget* target = KeyTarget(form);
    // Letters map to Qt's letter keys, so 'b' gives Key_A + 1; other characters use their own code
    // as the key. Only a press is sent, never a release.
    int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
    if (c == QChar('\r') || c == QChar('\n'))
      key = Qt::Key_Return;
    // A line feed is sent as Return with carriage-return text, the same as a CR.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c == QChar('\n') ? QChar('\r') : c));
    QApplication::sendEvent(target, &press);
  }
}

void CloseBox(TForm* form)
{
  // A docked form's frame closes what it holds first, as its close box does.
  QWidget* window = vcl::WidgetOf(form);
  (window->isWindow() ? window : window->parentWidget())->close();
}

void ProcessMessagesFor(int milliseconds)
{
  QElapsedTimer clock;
  clock.start();
  // Each round handles events for at most 10 ms, so the wait can run over by about that much.
  while (clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void WhenModal(std::function<void()> action)
{
  // A modal window that is already open does not count; only a different one triggers the action.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  // Polls every 5 ms. The timer deletes itself with deleteLater once it has run the action or
  // given up.
  auto* timer = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(timer, &QTimer::timeout, [timer, before, started, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    // The new modal window must also be visible before the action runs.
    if (modal && modal != before && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      action();
      return;
    }
    // After 30 seconds without a new modal window, the test fails, polling stops, and the action
    // never runs.
    if (started->elapsed() > 30000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window came";
    }
  });
  timer->start(5);
}

void WhenModalForm(std::function<void(TForm& form)> action)
{
  WhenModal([action = std::move(action)] {
    // Maps the modal widget back to its control; a modal window that is not a form counts as a
    // failure.
    auto* form = dynamic_cast<TForm*>(vcl::ControlOf(QApplication::activeModalWidget()));
    if (!form) {
      ADD_FAILURE() << "the modal window is not a form";
      return;
    }
    action(*form);
  });
}

void AnswerMessageBox(const std::string& button, std::function<void(const TMessageBoxSeen&)> check)
{
  WhenModal([button, check = std::move(check)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "the modal window is no message box";
      return;
    }
    TMessageBoxSeen seen;
    seen.Title = vcl::FromQString(box->windowTitle());
    // vcl::BoxBreak markers are removed, so checks compare the text as it reads.
    seen.Text = vcl::FromQString(QString(box->text()).remove(vcl::BoxBreak));
    seen.QuestionIcon = box->icon() == QMessageBox::Question;
    const QRect frame = box->frameGeometry();
    // QRect's right and bottom are inclusive, hence the +1: left 10 with width 100 gives right()
    // 109 and a Frame right of 110.
    seen.Frame = {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      // Lays the label's text out word-wrapped at the label's current width with unlimited height;
      // if any line is wider than the label, TextFits is false.
      const QRect room(0, 0, label->width(), QWIDGETSIZE_MAX);
      seen.TextFits = QFontMetrics(label->font()).boundingRect(room, Qt::TextWordWrap, label->text()).width() <= room.width();
    }
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      std::string caption = vcl::FromQString(b->text());
      // The captions are joined in the order that buttons() returns them, for example "Yes|No".
      seen.Buttons += (seen.Buttons.empty() ? "" : "|") + caption;
      if (caption == button)
        chosen = b;
    }
    if (box->defaultButton())
      seen.Default = vcl::FromQString(box->defaultButton()->text());
    if (box->escapeButton())
      seen.Escape = vcl::FromQString(box->escapeButton()->text());
    // check sees the box while it is still open, before any button is pressed.
    if (check)
      check(seen);
    // When the requested button is missing, the box is rejected so that its modal loop ends and
    // the test can go on.
    if (!chosen) {
      ADD_FAILURE() << "the message box has no button " << button;
      box->reject();
      return;
    }
    chosen->click();
  });
}

std::string WindowTitle(TForm* form) { return vcl::FromQString(vcl::WidgetOf(form)->windowTitle()); }

// A 1 ms single shot on qApp, so the action runs from the event loop after what is pending now.
void Later(std::function<void()> action) { QTimer::singleShot(1, qApp, std::move(action)); }
