#pragma once

#include <vector>

#include "platform/vcl/Control.h"

// A control that can hold controls and take the focus. It keeps its child
// controls in order (creation order, BringToFront moves one to the end), lays
// out the aligned ones itself and keeps the tab order of the windowed ones.
// Destroying it destroys its child controls first.
class TWinControl : public TControl {
  RTL_CLASS(TWinControl)

public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }

  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool stop) { FTabStop = stop; }
  // Showing, and a control that takes the focus at all.
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();

  // The window of the control; asking for it makes the window now.
  HWND Handle() const;

  // The area in which aligned children are laid out, in this control's
  // coordinates.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Lays out the aligned children: top, bottom, left, right, then client.
  void Realign();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

protected:
  TWinControl(TComponent* AOwner, QWidget* widget);

  void Resized() override;
  bool WidgetEvent(QObject* target, QEvent* event) override;
  // Whether the control can hold the focus itself (edits, buttons, lists).
  bool FFocusable = false;
  // Enter on the focused control clicks it (buttons).
  bool FClickOnEnter = false;
  // Children keep their own bounds; a tool bar places them itself.
  bool FAlignsChildren = true;

private:
  friend class TControl;
  friend class TForm;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveToFront(TControl* control);
  bool HandleKeyPress(QEvent* event);
  void CollectTabOrder(std::vector<TWinControl*>& into);

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FAligning = false;
};
