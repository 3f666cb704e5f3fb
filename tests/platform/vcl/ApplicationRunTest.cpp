// Application->Run in a binary of its own: it ends the application for good,
// so no other test could run a message loop after it.

#include <QApplication>
#include <QProcess>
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
  ~TMainForm() override { ++Destroyed; }
  static inline int Destroyed = 0;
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
  auto* guard = new QTimer(qApp);
  guard->setSingleShot(true);
  QObject::connect(guard, &QTimer::timeout, [&] {
    timedOut = true;
    Application->Terminate();
  });
  guard->start(10000);
  Application->Run();
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(otherClosed);
  EXPECT_TRUE(stillRunningAfterOtherClosed) << "closing another form does not end the application";
  EXPECT_EQ(mainCloses, 1);
  EXPECT_TRUE(Application->Terminated());
  // The application goes when its loop ends, with every form, while the
  // window system's statics still exist.
  EXPECT_EQ(TMainForm::Destroyed, 1);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(QApplication::instance(), nullptr);
}

TEST(ApplicationRunTest, AProgramThatDoesNotShutTheApplicationDownEndsCleanly)
{
  // Its main form closes with another form shown, Run returns and main
  // returns; what is left goes at exit.
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral(MAIN_WITHOUT_SHUTDOWN), {});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}
