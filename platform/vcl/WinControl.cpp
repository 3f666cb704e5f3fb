#include "platform/vcl/WinControl.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/vcl/Form.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtBridge.h"

namespace {
// The key event that carries a character changed by OnKeyPress on to the
// widget; our own key handling lets it pass.
const QKeyEvent* ChangedKeyEvent = nullptr;
}

RTL_CLASS_IMPL(TWinControl, TControl)

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

TWinControl::~TWinControl()
{
  // No event of a child may run while the tree is taken down.
  std::vector<TWinControl*> stack{this};
  while (!stack.empty()) {
    TWinControl* c = stack.back();
    stack.pop_back();
    c->FDestroying = true;
    for (TControl* child : c->FControls) {
      child->FDestroying = true;
      if (auto* win = dynamic_cast<TWinControl*>(child))
        stack.push_back(win);
    }
  }
  while (!FControls.empty())
    delete FControls.back();
}

void TWinControl::InsertControl(TControl* control)
{
  FControls.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control))
    FTabList.push_back(win);
}

void TWinControl::RemoveControl(TControl* control)
{
  std::erase(FControls, control);
  std::erase(FTabList, control);
  if (TForm* form = vcl::HandlingForm(this))
    form->ControlRemoved(control);
  if (!FDestroying)
    Realign();
}

void TWinControl::MoveToFront(TControl* control)
{
  std::erase(FControls, control);
  FControls.push_back(control);
}

int TWinControl::TabOrder() const
{
  if (!Parent())
    return -1;
  auto& list = Parent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
  if (!Parent())
    return;
  auto& list = Parent()->FTabList;
  std::erase(list, this);
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const { return FFocusable && Showing(); }

bool TWinControl::Focused() const
{
  TForm* form = vcl::HandlingForm(const_cast<TWinControl*>(this));
  return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
  if (TForm* form = vcl::HandlingForm(this); form && form != this)
    form->SetActiveControl(this);
}

HWND TWinControl::Handle() const { return static_cast<HWND>(Widget()->winId()); }

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::Resized()
{
  Realign();
  TControl::Resized();
}

void TWinControl::Realign()
{
  if (FAligning || !FAlignsChildren)
    return;
  FAligning = true;
  TRect r = ClientRect();
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && c->Visible())
        list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
      case alTop: return a->Top() < b->Top();
      case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
      case alLeft: return a->Left() < b->Left();
      case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
      default: return false;
      }
    });
    for (TControl* c : list) {
      switch (align) {
      case alTop:
        c->SetAlignedBounds(r.Left, r.Top, r.Width(), c->Height());
        r.Top = std::min(r.Bottom, r.Top + c->Height());
        break;
      case alBottom:
        c->SetAlignedBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
        r.Bottom = std::max(r.Top, r.Bottom - c->Height());
        break;
      case alLeft:
        c->SetAlignedBounds(r.Left, r.Top, c->Width(), r.Height());
        r.Left = std::min(r.Right, r.Left + c->Width());
        break;
      case alRight:
        c->SetAlignedBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
        r.Right = std::max(r.Left, r.Right - c->Width());
        break;
      default:
        c->SetAlignedBounds(r.Left, r.Top, r.Width(), r.Height());
        break;
      }
    }
  }
  FAligning = false;
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& into)
{
  for (TWinControl* c : FTabList) {
    if (!c->Visible() || !c->Enabled())
      continue;
    if (c->FFocusable && c->FTabStop)
      into.push_back(c);
    c->CollectTabOrder(into);
  }
}

bool TWinControl::WidgetEvent(QObject* target, QEvent* event)
{
  switch (event->type()) {
  case QEvent::FocusIn:
    if (target == Widget() && FFocusable)
      if (TForm* form = vcl::HandlingForm(this); form && form != this)
        form->FocusMovedTo(this);
    return false;
  case QEvent::KeyPress:
    // A key that a widget passes on reaches its parents too: it is handled
    // once, by the first control it was delivered to. That is told by the
    // delivery, not by the focus widget: a docked form's control may hold
    // the focus of the window that a form around it shares, a modal window
    // may not have the focus yet, and a handler may take the focus away.
    if (target != Widget() || event == ChangedKeyEvent || !TQtApplication::ClaimKeyPress(event))
      return false;
    return HandleKeyPress(event);
  default:
    return TControl::WidgetEvent(target, event);
  }
}

// Keys go first to the form (with KeyPreview), then to the focused control's
// OnKeyDown, then to the dialog keys (Tab, Escape, Enter), then as a character
// to OnKeyPress; a handler that sets the key to 0 consumes it, and a
// character changed by OnKeyPress reaches the control in place of the typed
// one. A character without a key code of ours (punctuation) goes to
// OnKeyPress alone.
bool TWinControl::HandleKeyPress(QEvent* event)
{
  auto* key = static_cast<QKeyEvent*>(event);
  TForm* form = vcl::HandlingForm(this);
  Word vk = vcl::VirtualKeyFromQt(key->key());
  TShiftState shift = vcl::ShiftFromQt(key->modifiers());
  std::string text = vcl::FromQString(key->text());
  bool isCharacter = text.size() == 1;
  if ((vk == 0 && !isCharacter) || !form)
    return false;
  bool consumed = false;
  char changed = 0;
  vcl::RunEvent(this, [&] {
    if (vk != 0) {
      if (form->KeyPreview() && form->OnKeyDown && form != this) {
        form->OnKeyDown(form, vk, shift);
        if ((consumed = vk == 0))
          return;
      }
      if (OnKeyDown) {
        OnKeyDown(this, vk, shift);
        if ((consumed = vk == 0))
          return;
      }
      if ((consumed = form->DialogKey(this, vk, shift)))
        return;
    }
    if (!isCharacter)
      return;
    char ch = text[0];
    if (form->KeyPreview() && form->OnKeyPress && form != this) {
      form->OnKeyPress(form, ch);
      if ((consumed = ch == 0))
        return;
    }
    if (OnKeyPress)
      OnKeyPress(this, ch);
    if ((consumed = ch == 0))
      return;
    if (ch != text[0])
      changed = ch;
  });
  if (changed != 0) {
    // Qt's key codes of printable characters are their upper-case codes.
    QChar character = QChar::fromLatin1(changed);
    QKeyEvent replacement(QEvent::KeyPress, character.toUpper().unicode(), key->modifiers(), QString(character),
                          key->isAutoRepeat());
    const QKeyEvent* previous = std::exchange(ChangedKeyEvent, &replacement);
    QCoreApplication::sendEvent(Widget(), &replacement);
    ChangedKeyEvent = previous;
    return true;
  }
  return consumed;
}
