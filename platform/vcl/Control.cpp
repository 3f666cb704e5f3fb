/*
 * Ties a component to one Qt widget. A TControlEvents filter, installed on every watched widget,
 * sends their events to the virtual WidgetEvent. Bounds, visibility, color, font and hint are kept
 * in fields and pushed to the widget, and the changes that affect layout ask the parent
 * TWinControl to Realign. The destructor sets FDestroying, deletes the filter, leaves its parent's
 * list and then deletes the widget, in that order.
 */
#include "platform/vcl/Control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WinControl.h"

// Forwards the events of a control's widgets to the control. It is a child of
// the control's widget and is deleted first in the control's destructor, so
// no event reaches a control that is going.
class TControlEvents : public QObject {
public:
  explicit TControlEvents(TControl* control) : FControl(control) {}

  bool eventFilter(QObject* target, QEvent* event) override
  {
    // Events that arrive during destruction pass on to Qt unhandled.
    if (FControl->FDestroying)
      return false;
    return FControl->WidgetEvent(target, event);
  }

private:
  TControl* FControl;
};

RTL_CLASS_IMPL(TControl, TComponent)

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), FWidget(widget)
{
  FWidget->setProperty(vcl::ControlProperty, QVariant::fromValue(static_cast<void*>(this)));
  // Mouse events the widget does not accept stay with it instead of reaching the parent's widget.
  FWidget->setAttribute(Qt::WA_NoMousePropagation);
  FEvents = new TControlEvents(this);
  FEvents->setParent(FWidget);
  WatchWidget(FWidget);
  FFont.OnChange = [this](TObject*) {
    FParentFont = false;
    ApplyFont();
  };
}

TControl::~TControl()
{
  // This is set before anything is torn down, so no event that still reaches the filter is handed
  // to the control.
  FDestroying = true;
  delete FEvents;
  if (FParent)
    FParent->RemoveControl(this);
  // The widget goes last, after the parent no longer lists the control; deleting it also deletes
  // its child widgets.
  delete FWidget;
}

void TControl::WatchWidget(QWidget* widget) { widget->installEventFilter(FEvents); }

QObject* TControl::EventContext() const { return FEvents; }

void TControl::SetParent(TWinControl* parent)
{
  // Setting the same parent again does nothing, including no Realign.
  if (parent == FParent)
    return;
  if (FParent)
    FParent->RemoveControl(this);
  FParent = parent;
  // Without a parent the widget becomes top-level. The geometry is set again because positions are
  // relative to the new parent, and the visibility is set again because Qt hides a reparented
  // widget.
  FWidget->setParent(parent ? parent->Widget() : nullptr);
  FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
  if (parent) {
    parent->InsertControl(this);
    FWidget->setVisible(FVisible);
    ApplyHint();
    parent->Realign();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) { ApplyBounds(left, top, width, height, true); }

void TControl::SetAlignedBounds(int left, int top, int width, int height) { ApplyBounds(left, top, width, height, false); }

void TControl::ApplyBounds(int left, int top, int width, int height, bool realignParent)
{
  // Negative sizes become 0. A call that changes nothing returns early: SetBounds(10, 10, -5, 20)
  // on a control at 10,10 sized 0x20 does nothing.
  width = std::max(width, 0);
  height = std::max(height, 0);
  bool resized = width != FWidth || height != FHeight;
  bool moved = left != FLeft || top != FTop;
  if (!resized && !moved)
    return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  FWidget->setGeometry(left, top, width, height);
  if (resized)
    Resized();
  // An aligned control whose bounds change asks its parent to align again. SetAlignedBounds passes
  // false here, so the parent's own align pass does not start another one.
  if (realignParent && FParent && FAlign != alNone)
    FParent->Realign();
}

void TControl::Resized()
{
  TForm* form = vcl::HandlingForm(this);
  // OnResize fires only once the handling form reports Created, so the sizes set while a form is
  // built raise no event.
  if (OnResize && form && form->Created())
    vcl::RunEvent(this, [this] { OnResize(this); });
}

void TControl::SetAlign(TAlign align)
{
  if (align == FAlign)
    return;
  FAlign = align;
  if (FParent)
    FParent->Realign();
}

void TControl::SetVisible(bool visible)
{
  if (visible == FVisible)
    return;
  FVisible = visible;
  // Without a parent, the widget is left as it is; SetParent shows or hides it by FVisible once a
  // parent is given.
  if (FParent) {
    FWidget->setVisible(visible);
    FParent->Realign();
  }
}

void TControl::SetEnabled(bool enabled)
{
  FEnabled = enabled;
  FWidget->setEnabled(enabled);
}

bool TControl::Showing() const
{
  // Walks from the control up through every parent; a single hidden or disabled one makes the
  // control not showing.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible || !c->FEnabled)
      return false;
  return true;
}

void TControl::SetText(const std::string& text)
{
  // An unchanged text skips TextChanged, so the widget is not updated again.
  if (text == FText)
    return;
  FText = text;
  TextChanged();
}

void TControl::TextChanged() {}

void TControl::SetName(const std::string& name)
{
  // A caption that still reads the old name follows the new one, as a newly
  // made form's empty caption follows its first name.
  bool follow = FCaptionFollowsName && Text() == Name();
  TComponent::SetName(name);
  if (follow)
    SetText(name);
}

void TControl::SetColor(TColor color)
{
  FColor = color;
  FColorSet = true;
  ApplyColor();
}

void TControl::ApplyColor()
{
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, vcl::ToQColor(FColor));
  FWidget->setPalette(palette);
  // Without auto-fill, the widget does not paint the Window color of its palette behind itself.
  FWidget->setAutoFillBackground(true);
}

void TControl::ApplyFont()
{
  FWidget->setFont(vcl::ToQFont(FFont));
  QPalette palette = FWidget->palette();
  QColor text = vcl::ToQColor(FFont.Color());
  // The font color goes to three text roles, so window text, button text and input text all draw
  // with it.
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Text, text);
  FWidget->setPalette(palette);
}

void TControl::SetHint(const std::string& hint)
{
  FHint = hint;
  ApplyHint();
}

void TControl::SetShowHint(bool show)
{
  FShowHint = show;
  ApplyHint();
}

bool TControl::HintShown() const
{
  // ShowHint on any ancestor turns hints on for the whole subtree: a form with ShowHint set shows
  // the hints of all its controls.
  for (const TControl* c = this; c; c = c->FParent)
    if (c->FShowHint)
      return true;
  return false;
}

void TControl::ApplyHint()
{
  // An empty tooltip hides the hint while HintShown is false.
  FWidget->setToolTip(HintShown() ? vcl::ToQString(FHint) : QString());
  // Children are refreshed as well, since their HintShown depends on this control's ShowHint.
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < self->ControlCount(); ++i)
      self->Controls(i)->ApplyHint();
}

void TControl::BringToFront()
{
  // MoveToFront reorders the parent's list, and raise reorders the stacking of the widgets.
  if (FParent)
    FParent->MoveToFront(this);
  FWidget->raise();
}

void TControl::Click()
{
  if (OnClick)
    OnClick(this);
}

bool TControl::WidgetEvent(QObject* target, QEvent* event)
{
  // Only controls with FClickOnRelease, and only events of their own widget, are handled here;
  // everything else goes on to Qt.
  if (!FClickOnRelease || target != FWidget)
    return false;
  QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
  case QEvent::MouseButtonPress:
    // A left press is consumed and gives no click by itself; the click waits for the release.
    return mouse->button() == Qt::LeftButton;
  case QEvent::MouseButtonRelease:
    // A release outside the widget, after the mouse was dragged away, gives no click.
    if (mouse->button() == Qt::LeftButton && FWidget->rect().contains(mouse->position().toPoint()))
      vcl::RunEvent(this, [this] { Click(); });
    return mouse->button() == Qt::LeftButton;
  case QEvent::MouseButtonDblClick:
    if (OnDblClick)
      vcl::RunEvent(this, [this] { OnDblClick(this); });
    // A double click is consumed even when OnDblClick is not set.
    return true;
  default:
    return false;
  }
}
