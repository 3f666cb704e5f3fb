#pragma once

#include <memory>

#include "platform/vcl/WinControl.h"

// A top-level window. Width and Height are the outer size, with a frame of
// 8 x 27 pixels around the client area while the form is a window of its own.
// The constructor builds the layout; AfterConstruction raises OnCreate. An
// error in OnCreate or OnShow is reported and the form is created and shown
// all the same.
class TForm : public TWinControl {
  RTL_CLASS(TForm)

public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  void AfterConstruction() override;
  // AfterConstruction has run: events of the form's controls are raised.
  bool Created() const { return FCreated; }

  int Width() const override;
  int Height() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  TRect ClientRect() const override;

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool preview) { FKeyPreview = preview; }

  void SetVisible(bool visible) override;
  void SetFocus() override;
  // Shows the form modally: a message loop that ends, once a message has been
  // handled, when ModalResult is not 0 and OnClose keeps it so.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }
  bool Modal() const { return FModal; }
  // A modal form gets the modal result 2; any other runs OnClose and then
  // hides, frees (release) or, as main form, ends the application.
  void Close();
  // Destroys the form once the running event is over and none of the form's
  // own handlers is running any more; a form destroyed before that is not
  // destroyed again.
  void Release();
  // Release was asked for: the form waits to be destroyed until its running
  // handlers have returned.
  bool ReleasePending() const { return FReleasePending; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus to the next (or previous) control in tab order.
  void SelectNext(TWinControl* current, bool forward);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

protected:
  void TextChanged() override;
  void Resized() override;
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:
  friend class TWinControl;
  friend class THandlerScope;
  void FocusMovedTo(TWinControl* control);
  void ControlRemoved(TControl* control);
  bool DialogKey(TWinControl* focused, Word key, TShiftState shift);
  void CloseModal();
  void PostRelease();
  void FocusFirst();
  bool Docked() const;
  QWidget* Frame() const;

  bool FCreated = false;
  bool FKeyPreview = false;
  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
  int FClientWidth = 0;
  int FClientHeight = 0;
  int FHandlerDepth = 0;
  bool FReleasePending = false;
  // Expires with the form: queued releases and handler scopes check it.
  std::shared_ptr<TForm*> FAlive;
};

// Makes a form of class T as a class reference does: constructor, then
// AfterConstruction (OnCreate).
template <class T>
T* NewForm(TComponent* AOwner)
{
  auto* form = new T(AOwner);
  form->AfterConstruction();
  return form;
}
