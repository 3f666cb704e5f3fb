/*
 * Wraps a top-level Qt widget as a form with outer size, frame, focus, visibility, closing and
 * modal showing. Outer Width and Height add a fixed frame to the stored client size unless the
 * widget has a parent frame, meaning it is docked. Keyboard navigation goes through DialogKey,
 * SelectNext and SetActiveControl, which raises OnExit and OnEnter before Qt moves the focus.
 * Destruction is deferred: Release posts a queued delete, and THandlerScope counts running
 * handlers so the delete only happens once the count is back at zero. FAlive expires first in the
 * destructor, so every weak copy sees the form as gone.
 */
#include "platform/vcl/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/DialogFrame.h"
#include "platform/vcl/HandlerScope.h"
#include "platform/vcl/QtBridge.h"

namespace {
// Only while undocked: outer size is the client size plus these, so 320 x 240 outer gives the
// default 312 x 213 client.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

// A window title holds one line: line breaks of the caption become blanks,
// and trailing ones go.
QString TitleOf(const std::string& caption)
{
  std::string title;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    // A CR LF pair counts as one break, so "a\r\nb" becomes "a b", not "a  b".
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n')
        ++i;
      title += ' ';
    } else
      title += c;
  }
  while (!title.empty() && title.back() == ' ')
    title.pop_back();
  return vcl::ToQString(title);
}

// Depth first, a container's own buttons before those nested deeper; Escape handling clicks the
// first match in this order.
void CollectButtons(TWinControl* parent, std::vector<TButton*>& into)
{
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* button = dynamic_cast<TButton*>(c))
      into.push_back(button);
    if (auto* win = dynamic_cast<TWinControl*>(c))
      CollectButtons(win, into);
  }
}
}

RTL_CLASS_IMPL(TForm, TWinControl)

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new QWidget(nullptr, Qt::Window)), FAlive(std::make_shared<TForm*>(this))
{
  FVisible = false;
  FCaptionFollowsName = true;
  FClientWidth = 312;
  FClientHeight = 213;
  Widget()->resize(FClientWidth, FClientHeight);
  Widget()->setFocusPolicy(Qt::NoFocus);
  Font()->SetName("MS Sans Serif");
  SetColor(clBtnFace);
}

// FAlive goes first, so queued releases, handler scopes and a running ShowModal loop all see the
// form as gone during the rest of teardown.
TForm::~TForm()
{
  FAlive.reset();
  if (Application && Application->MainForm() == this)
    Application->MainFormGone();
  Widget()->hide();
}

void TForm::AfterConstruction()
{
  // Set before OnCreate, so a resize made inside OnCreate already raises OnResize.
  FCreated = true;
  if (OnCreate)
    vcl::RunEvent(this, [this] { OnCreate(this); });
}

QWidget* TForm::Frame() const { return Widget()->parentWidget(); }

bool TForm::Docked() const { return Frame() != nullptr; }

int TForm::Width() const { return Docked() ? Frame()->width() : FClientWidth + kFrameWidth; }

int TForm::Height() const { return Docked() ? Frame()->height() : FClientHeight + kFrameHeight; }

TRect TForm::ClientRect() const { return {0, 0, FClientWidth, FClientHeight}; }

void TForm::SetBounds(int left, int top, int width, int height)
{
  FLeft = left;
  FTop = top;
  if (Docked()) {
    Frame()->setGeometry(left, top, width, height);
    return;
  }
  Widget()->move(left, top);
  // Clamped at zero so an outer size below the frame gives an empty client area, not a negative
  // one.
  int cw = std::max(0, width - kFrameWidth), ch = std::max(0, height - kFrameHeight);
  // An unchanged client size only moves the window and raises no OnResize; the Resize event that
  // follows then also finds the sizes equal.
  if (cw == FClientWidth && ch == FClientHeight)
    return;
  FClientWidth = cw;
  FClientHeight = ch;
  if (FBorderStyle == bsDialog)
    Widget()->setFixedSize(cw, ch);
  else
    Widget()->resize(cw, ch);
  Resized();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
  if (style == FBorderStyle)
    return;
  FBorderStyle = style;
  // A docked form's frame is the dock's, whatever its style.
  if (Docked())
    return;
  QWidget* window = Widget();
  const bool visible = window->isVisible();
  if (style == bsDialog) {
    // A dialog gets title, system menu and close box but no minimise or maximise box, and a fixed
    // size so it cannot be dragged larger.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(FClientWidth, FClientHeight);
  } else {
    window->setWindowFlags(Qt::Window);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // Qt hides a window whose flags change.
  window->setVisible(visible);
}

// Routed through SetBounds by adding the frame back, so the clamping, dialog sizing and OnResize
// apply alike.
void TForm::SetClientWidth(int width) { SetBounds(Left(), Top(), width + kFrameWidth, Height()); }

void TForm::SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height + kFrameHeight); }

void TForm::Resized()
{
  Realign();
  if (OnResize && FCreated)
    vcl::RunEvent(this, [this] { OnResize(this); });
}

void TForm::TextChanged() { Widget()->setWindowTitle(TitleOf(Text())); }

void TForm::SetVisible(bool visible)
{
  if (visible == FVisible)
    return;
  FVisible = visible;
  if (!visible) {
    if (Docked())
      Frame()->hide();
    Widget()->hide();
    if (OnHide)
      vcl::RunEvent(this, [this] { OnHide(this); });
    return;
  }
  // OnShow runs before centring, so a size it sets is used for the position; with a
  // 1920-pixel-wide area and Width 320, left is area.left() + 800.
  if (OnShow)
    vcl::RunEvent(this, [this] { OnShow(this); });
  if (FPosition == poScreenCenter && !Docked())
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      FLeft = area.left() + (area.width() - Width()) / 2;
      FTop = area.top() + (area.height() - Height()) / 2;
      Widget()->move(FLeft, FTop);
    }
  Widget()->show();
  if (Docked()) {
    Frame()->show();
    Frame()->raise();
  } else {
    Widget()->raise();
    Widget()->activateWindow();
  }
  FocusFirst();
}

void TForm::SetFocus()
{
  if (Docked())
    Frame()->raise();
  Widget()->activateWindow();
  FocusFirst();
}

void TForm::FocusFirst()
{
  // The remembered control wins when it can still take focus; otherwise the first control in tab
  // order gets it.
  if (FActiveControl && FActiveControl->CanFocus())
    SetActiveControl(FActiveControl);
  else
    SelectNext(nullptr, true);
}

void TForm::SetActiveControl(TWinControl* control)
{
  // A control that cannot take focus still becomes ActiveControl, with its events raised, but Qt
  // focus stays where it was.
  if (control && control != FActiveControl)
    FocusMovedTo(control);
  if (control && control->CanFocus())
    control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusMovedTo(TWinControl* control)
{
  if (control == FActiveControl)
    return;
  TWinControl* old = FActiveControl;
  // Updated before the events, so OnExit and OnEnter handlers already see the new ActiveControl;
  // callers pass a non-null control.
  FActiveControl = control;
  if (old && old->OnExit)
    vcl::RunEvent(old, [old] { old->OnExit(old); });
  if (control->OnEnter)
    vcl::RunEvent(control, [control] { control->OnEnter(control); });
}

void TForm::ControlRemoved(TControl* control)
{
  // Keeps FActiveControl from pointing at a control that is leaving the form.
  if (FActiveControl == control)
    FActiveControl = nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward)
{
  std::vector<TWinControl*> order;
  CollectTabOrder(order);
  if (order.empty())
    return;
  auto at = std::find(order.begin(), order.end(), current);
  std::size_t next;
  // A current control outside the order, null included, starts at the first control going forward
  // and the last going back.
  if (at == order.end())
    next = forward ? 0 : order.size() - 1;
  else {
    std::size_t i = static_cast<std::size_t>(at - order.begin());
    // Wraps round: with three controls, forward from index 2 gives 0 and backward from 0 gives (0
    // + 3 - 1) % 3 = 2.
    next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
  }
  SetActiveControl(order[next]);
}

bool TForm::DialogKey(TWinControl* focused, Word key, TShiftState shift)
{
  if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    // The form itself as focused counts as no current control, so Tab starts at the ends of the
    // order.
    SelectNext(focused == this ? nullptr : focused, !shift.Contains(ssShift));
    return true;
  }
  if (key == VK_F4 && shift.Contains(ssAlt)) {
    Close();
    return true;
  }
  if (key == VK_ESCAPE) {
    std::vector<TButton*> buttons;
    CollectButtons(this, buttons);
    for (TButton* b : buttons)
      if (b->Cancel() && b->Showing()) {
        b->Click();
        return true;
      }
    // No visible Cancel button: false lets the Escape key go on to the focused control.
    return false;
  }
  if (key == VK_RETURN && focused != this && focused->FClickOnEnter) {
    focused->Click();
    return true;
  }
  return false;
}

void TForm::Close()
{
  // A modal form only sets the result here; the ShowModal loop then runs OnClose through
  // CloseModal.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose)
    OnClose(this, action);
  if (action == caNone)
    return;
  // The main form ends the application whatever action OnClose chose, unless it chose caNone.
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    Widget()->showMinimized();
  else
    Release();
}

void TForm::CloseModal()
{
  bool done = false;
  vcl::RunEvent(this, [&] {
    TCloseAction action = caHide;
    if (OnClose)
      OnClose(this, action);
    if (action == caNone)
      FModalResult = mrNone;
    else if (action == caFree)
      Release();
    done = true;
  });
  // done stays false when RunEvent returns without the lambda finishing, as when OnClose raises;
  // clearing the result keeps the modal loop running.
  if (!done)
    FModalResult = mrNone;
}

TModalResult TForm::ShowModal()
{
  if (FModal || FVisible)
    throw Exception("Cannot make a visible window modal");
  // A QPointer, so a previous window destroyed while the modal loop runs is not activated again.
  QPointer<QWidget> previous = QApplication::activeWindow();
  std::weak_ptr<TForm*> alive = FAlive;
  FModal = true;
  FModalResult = mrNone;
  Widget()->setWindowModality(Qt::ApplicationModal);
  // Modal state, modality and visibility are undone on every way out.
  TScopeGuard restore([this, alive, previous] {
    // A form destroyed inside the loop is not touched; only the previous window is reactivated.
    if (!alive.expired()) {
      FModal = false;
      Hide();
      Widget()->setWindowModality(Qt::NonModal);
    }
    if (previous)
      previous->activateWindow();
  });
  Show();
  while (true) {
    Application->HandleMessage(FModalResult == mrNone);
    // Checked right after each message, before any member is read, since a handler may have
    // deleted the form.
    if (alive.expired())
      return mrCancel;
    if (Application->Terminated()) {
      FModalResult = mrCancel;
      break;
    }
    if (FModalResult != mrNone) {
      // OnClose may veto by setting caNone, which clears the result and keeps the loop going.
      CloseModal();
      if (FModalResult != mrNone)
        break;
    }
  }
  return FModalResult;
}

void TForm::Release()
{
  // The flag lets the last THandlerScope post the release again if handlers are still running when
  // this post is handled.
  FReleasePending = true;
  PostRelease();
}

void TForm::PostRelease()
{
  std::weak_ptr<TForm*> alive = FAlive;
  QMetaObject::invokeMethod(
      qApp,
      [alive] {
        std::shared_ptr<TForm*> form = alive.lock();
        // The last handler of the form still running posts the release anew
        // when it returns.
        if (form && (*form)->FReleasePending && (*form)->FHandlerDepth == 0)
          delete *form;
      },
      Qt::QueuedConnection);
}

bool TForm::WidgetEvent(QObject* target, QEvent* event)
{
  if (target == Widget()) {
    if (event->type() == QEvent::Close) {
      // The close box and Alt+F4 are an ordinary Close; the form itself
      // decides whether and how it goes.
      event->ignore();
      vcl::RunEvent(this, [this] { Close(); });
      return true;
    }
    if (event->type() == QEvent::Show && FBorderStyle == bsDialog && !Docked())
      vcl::TellDialogFrame(Widget());
    // Picks up sizes set by the user or window manager; SetBounds has already stored its own, so
    // it raises no second OnResize.
    if (event->type() == QEvent::Resize) {
      QSize size = Widget()->size();
      if (size.width() != FClientWidth || size.height() != FClientHeight) {
        FClientWidth = size.width();
        FClientHeight = size.height();
        Resized();
      }
      // False lets Qt and the base class still handle the resize.
      return false;
    }
  }
  return TWinControl::WidgetEvent(target, event);
}

THandlerScope::THandlerScope(TForm* form)
{
  // A null form makes the scope do nothing.
  if (form) {
    FForm = form->FAlive;
    ++form->FHandlerDepth;
  }
}

THandlerScope::~THandlerScope()
{
  // A form destroyed while the handler ran is not touched.
  if (std::shared_ptr<TForm*> form = FForm.lock()) {
    TForm* f = *form;
    if (--f->FHandlerDepth == 0 && f->FReleasePending)
      f->PostRelease();
  }
}
