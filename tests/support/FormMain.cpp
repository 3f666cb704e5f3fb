#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtBridge.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The windows of ours that a test may leave behind: forms and message boxes.
bool OurWindow(QWidget* widget)
{
  return vcl::ControlOf(widget) != nullptr || qobject_cast<QMessageBox*>(widget) != nullptr;
}

// After each test, once the messages pending then are handled (forms released
// or closed with caFree go), no top-level window of ours that the test made
// may be left: a form or message box that outlives its test is a leak.
class TLeakedWindowCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override
  {
    FBefore.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
      FBefore.insert(w);
  }

  void OnTestEnd(const testing::TestInfo&) override
  {
    Application->ProcessMessages();
    std::string leaked;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!FBefore.contains(w) && OurWindow(w))
        leaked += " \"" + w->windowTitle().toStdString() + "\"";
    if (!leaked.empty())
      ADD_FAILURE() << "top-level windows left after the test:" << leaked;
  }

  std::set<QWidget*> FBefore;
};
}

// The main of test binaries that drive forms: the application object exists
// before the first test and goes, with every form left, after the last.
int main(int argc, char** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunTestsInPrivateHome(
      argc, argv,
      [] {
        Application->Initialize();
        testing::UnitTest::GetInstance()->listeners().Append(new TLeakedWindowCheck);
      },
      [] { Application->Shutdown(); });
}
