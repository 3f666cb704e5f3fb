// Application->Run in a binary of its own: once Terminate is set it stays
// set, so no other test could run a message loop after it.

#include <QTimer>
#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "tests/support/FormDriver.h"

namespace {

class TMainForm : public TForm {
  RTL_CLASS(TMainForm)

public:
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}
};
RTL_CLASS_IMPL(TMainForm, TForm)

TEST(ApplicationRunTest, TheFirstFormCreatedIsTheMainFormAndRunEndsWhenItCloses)
{
  TMainForm* main = nullptr;
  TForm* other = nullptr;
  Application->CreateForm(main);
  Application->CreateForm<TForm>(other);
  ASSERT_EQ(Application->MainForm(), main);
  EXPECT_EQ(main->Owner(), Application);
  EXPECT_EQ(other->Owner(), Application);

  bool otherClosed = false;
  bool stillRunningAfterOtherClosed = false;
  int mainCloses = 0;
  other->OnClose = [&](TObject*, TCloseAction&) { otherClosed = true; };
  main->OnClose = [&](TObject*, TCloseAction&) { ++mainCloses; };
  Later([&] {
    EXPECT_TRUE(main->Visible()) << "Run shows the main form";
    other->Show();
    CloseBox(other);
    Later([&] {
      stillRunningAfterOtherClosed = !Application->Terminated();
      CloseBox(main);
    });
  });
  // A loop that never ends fails the test instead of hanging it.
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    Application->Terminate();
  });
  guard.start(10000);
  Application->Run();
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(otherClosed);
  EXPECT_TRUE(stillRunningAfterOtherClosed) << "closing another form does not end the application";
  EXPECT_EQ(mainCloses, 1);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->MainForm(), main) << "the main form lives on until the application goes";
}

}
