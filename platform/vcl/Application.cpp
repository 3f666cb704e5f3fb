#include "platform/vcl/Application.h"

#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/rtl/Drives.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBoxWindow.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StockGlyphs.h"

namespace {
TApplication& TheApplication()
{
  static TApplication application;
  return application;
}

std::string ProgramName()
{
  std::ifstream in("/proc/self/comm");
  std::string name;
  std::getline(in, name);
  return name.empty() ? "Application" : name;
}

int QtArgc = 1;
char QtProgram[] = "slot-consoles";
char* QtArgv[] = {QtProgram, nullptr};
}

TApplication* Application = &TheApplication();

RTL_CLASS_IMPL(TApplication, TComponent)

TApplication::TApplication() : TComponent(nullptr), FTitle(ProgramName()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
  if (QApplication::instance())
    return;
  // Native windows for the controls whose handle is asked for, without
  // making their siblings native as well.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  FQtApplication = std::make_unique<TQtApplication>(QtArgc, QtArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  // Caption bars (docked frames included) show a plain window icon of ours
  // rather than the toolkit's logo.
  QApplication::setWindowIcon(QIcon(QPixmap(vcl::ApplicationIcon)));
  // For a program that never runs the loop: statics that Qt makes after this
  // point go before an exit handler registered now runs, so Run shuts down
  // by itself.
  std::atexit([] { Application->Shutdown(); });
  // The drive setting is read now, so that a settings file refused in its
  // place is shown at the start, before any path is used; the built-in map
  // then stands. Whatever else the reading raises is shown the same way
  // rather than ending the program without a word.
  try {
    ReloadDriveMap();
  } catch (const std::exception&) {
    HandleException(this);
  }
}

void TApplication::Shutdown()
{
  while (ComponentCount() > 0)
    delete Components(ComponentCount() - 1);
  FMainForm = nullptr;
  FQtApplication.reset();
}

TForm* TApplication::CreateForm(const TMetaClass& formClass)
{
  auto* form = dynamic_cast<TForm*>(formClass.Create(this));
  if (!form)
    throw Exception(formClass.ClassName() + " is not a form class");
  if (!FMainForm)
    FMainForm = form;
  return form;
}

void TApplication::Run()
{
  if (FMainForm)
    FMainForm->Show();
  while (!FTerminated)
    HandleMessage();
  // The forms and the window system's application object go now, while every
  // static that Qt made since Initialize still exists; at exit some are gone.
  Shutdown();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage(bool wait)
{
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
  FTerminated = true;
  // Wakes a loop that waits for messages.
  QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
}

void TApplication::HandleException(TObject* Sender)
{
  try {
    throw;
  } catch (const Exception& e) {
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  } catch (const std::exception& e) {
    Exception wrapped(e.what());
    if (OnException)
      OnException(Sender, wrapped);
    else
      ShowException(wrapped);
  }
}

void TApplication::ShowException(const Exception& E)
{
  vcl::TMessageBoxWindow box(QMessageBox::Critical, vcl::ToQString(FTitle), E.Message());
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}
