#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/vcl/Types.h"

class QApplication;
class TForm;

// The application object: the message loop, the main form and the default
// error report.
class TApplication : public TComponent {
  RTL_CLASS(TApplication)

public:
  TApplication();
  ~TApplication() override;

  // Makes the window system's application object (once) and the state the
  // forms need; nothing of that exists before.
  void Initialize();
  // Destroys every form and the window system's application object; Run
  // does it when its loop ends, and it runs by itself at exit.
  void Shutdown();

  // Makes a form of that class owned by the application; the first form made
  // becomes the main form.
  TForm* CreateForm(const TMetaClass& formClass);
  template <class T>
  void CreateForm(T*& reference)
  {
    reference = static_cast<T*>(CreateForm(T::StaticClass()));
  }
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form and handles messages until Terminate, then shuts
  // the application down.
  void Run();
  // Handles every pending message and returns.
  void ProcessMessages();
  // Handles pending messages, waiting for one first when wait is set.
  void HandleMessage(bool wait = true);
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Reports the error being handled (call it inside a catch block): to
  // OnException when set, else in an error box with the error's text.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& E);

  // Title of plain message boxes; the program's file name unless set.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& title) { FTitle = title; }

  TExceptionEvent OnException;

private:
  friend class TForm;
  void MainFormGone() { FMainForm = nullptr; }

  std::unique_ptr<QApplication> FQtApplication;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FTitle;
};

extern TApplication* Application;
