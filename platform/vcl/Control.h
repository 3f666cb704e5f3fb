#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class QEvent;
class QObject;
class QWidget;
class TForm;
class TWinControl;

// A control: a component with a place on a parent. Each control owns one Qt
// widget, placed absolutely in its parent's widget; positions and sizes are
// pixels. Controls that are not TWinControls take no focus.
class TControl : public TComponent {
  RTL_CLASS(TControl)

public:
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  virtual int Width() const { return FWidth; }
  virtual int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  // Enabled and visible, and so are all parents.
  bool Showing() const;

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& text) { SetText(text); }
  virtual std::string Text() const { return FText; }
  virtual void SetText(const std::string& text);

  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  // The control's font; a change makes it the control's own, else it has its
  // parent's.
  TFont* Font() { return &FFont; }
  bool ParentFont() const { return FParentFont; }

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool show);

  void SetName(const std::string& name) override;
  // Puts the control in front of its siblings, last in its parent's list.
  void BringToFront();
  // What a click does: raises OnClick.
  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;

  // The Qt widget; for platform code only.
  QWidget* Widget() const { return FWidget; }

protected:
  TControl(TComponent* AOwner, QWidget* widget);

  // Called after the size changed, by us or by the window system.
  virtual void Resized();
  virtual void TextChanged();
  virtual void ApplyColor();
  virtual void ApplyFont();
  // A Qt event of the widget; true consumes it.
  virtual bool WidgetEvent(QObject* target, QEvent* event);
  // Sends a widget's events (the widget's own or an inner one's) to WidgetEvent.
  void WatchWidget(QWidget* widget);
  // The QObject that lives as long as the control's events may be handled;
  // use it as the context of Qt connections.
  QObject* EventContext() const;
  // Whether this control shows its hint: its own ShowHint, or a parent's.
  bool HintShown() const;
  void ApplyHint();
  // Bounds from the parent's align pass: no new align pass of the parent.
  void SetAlignedBounds(int left, int top, int width, int height);
  bool FColorSet = false;
  // The caption follows the name while it reads the name (forms).
  bool FCaptionFollowsName = false;
  // A plain control (no text input, no button) clicks on a mouse release.
  bool FClickOnRelease = false;
  bool FDestroying = false;

private:
  friend class TWinControl;
  friend class TForm;
  friend class TControlEvents;
  void ApplyBounds(int left, int top, int width, int height, bool realignParent);

  QWidget* FWidget;
  QObject* FEvents;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  TColor FColor = clBtnFace;
  TFont FFont;
  bool FParentFont = true;
  std::string FHint;
  bool FShowHint = false;
};
