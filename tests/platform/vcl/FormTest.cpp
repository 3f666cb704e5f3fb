/*
 * Exercises forms through the test driver: handler errors, the modal loop, freeing, key routing,
 * focus order, message boxes, border styles and captions. The fixture sends every exception raised
 * in an event handler into Errors, so each test can compare the reported messages in order.
 * WhenModalForm, Later and AnswerMessageBox queue steps that run inside the loops started by
 * ShowModal, ShowMessage and MessageDlg, so each of them must be set up before the call it
 * answers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/QtBridge.h"
#include "tests/support/FormDriver.h"

namespace {

// Collects what the default error handler would show.
class FormTest : public testing::Test {
protected:
  void SetUp() override
  {
    // The lambda captures the fixture, so it must be cleared before the fixture goes away.
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
  }
  void TearDown() override
  {
    // Cleared before pumping messages, so an error raised by leftover work cannot reach the Errors
    // of a fixture that is about to be destroyed.
    Application->OnException = nullptr;
    // Lets queued work, such as the release of a form closed with caFree, run before the next test
    // starts.
    Application->ProcessMessages();
  }
  std::vector<std::string> Errors;
};

// A form whose handlers log what happens to it.
class TLogForm : public TForm {
public:
  // A null log makes Note do nothing; the tests below set Log after NewForm returns.
  explicit TLogForm(TComponent* AOwner, std::vector<std::string>* log = nullptr) : TForm(AOwner), Log(log)
  {
    OnCreate = [this](TObject*) { Note("create"); };
    OnShow = [this](TObject*) { Note("show"); };
  }
  // Each test's log vector is declared before its form, so it is still alive when this last entry
  // is written.
  ~TLogForm() override { Note("destroyed"); }
  void Note(const std::string& what)
  {
    if (Log)
      Log->push_back(what);
  }
  std::vector<std::string>* Log;
};

TEST_F(FormTest, ErrorsInCreateAndShowAreReportedAndTheFormIsShownAllTheSame)
{
  struct TFailing : TForm {
    explicit TFailing(TComponent* o) : TForm(o)
    {
      OnCreate = [](TObject*) { throw Exception("create failed"); };
      OnShow = [](TObject*) { throw Exception("show failed"); };
    }
  };
  std::unique_ptr<TForm> form(NewForm<TFailing>(nullptr));
  form->Show();
  // Both handlers threw, yet both were reported in the order they ran and neither stopped the form
  // from showing.
  EXPECT_EQ(Errors, (std::vector<std::string>{"create failed", "show failed"}));
  EXPECT_TRUE(form->Visible());
}

TEST_F(FormTest, ModalLoopRules)
{
  // Close on a modal form gives 2; a button's modal result comes before its
  // OnClick; OnClose with caNone or an error keeps the form open.
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  // The button's modal result is mrNo, so the OnClick below can only see mrNo if the form's
  // ModalResult was set before OnClick ran.
  ok->SetModalResult(mrNo);
  TModalResult seenInClick = -1;
  ok->OnClick = [&](TObject*) { seenInClick = form->ModalResult(); };
  int closes = 0;
  // The first close is refused with caNone, the second throws, and the third keeps the default
  // action and lets the loop end.
  form->OnClose = [&](TObject*, TCloseAction& action) {
    ++closes;
    if (closes == 1)
      action = caNone;
    if (closes == 2)
      throw Exception("close failed");
  };
  // Each step runs after the modal loop has looked at the modal result.
  WhenModalForm([&](TForm& f) {
    f.Close();
    Later([&] {
      EXPECT_EQ(closes, 1);
      EXPECT_TRUE(f.Visible()) << "caNone keeps it open";
      f.Close();
      Later([&] {
        EXPECT_EQ(closes, 2);
        EXPECT_TRUE(f.Visible()) << "an error in OnClose keeps it open";
        // The click sets ModalResult to mrNo, which ends the loop and makes OnClose run a third
        // time.
        ClickOn(ok);
      });
    });
  });
  // The result is the button's mrNo rather than the value Close gives, because the click came
  // last.
  EXPECT_EQ(form->ShowModal(), mrNo);
  EXPECT_EQ(seenInClick, mrNo);
  EXPECT_EQ(closes, 3);
  // Refusing with caNone reports nothing; only the thrown error is recorded.
  EXPECT_EQ(Errors, std::vector<std::string>{"close failed"});
  EXPECT_FALSE(form->Visible());
}

TEST_F(FormTest, CloseBoxAndEscapeEndAModalForm)
{
  for (bool escape : {false, true}) {
    std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
    auto* cancel = new TBitBtn(form.get());
    cancel->SetParent(form.get());
    cancel->SetKind(bkCancel);
    // The button's own modal result is cleared, so the result can only come from the Close in its
    // OnClick or from the close box.
    cancel->SetModalResult(mrNone);
    cancel->OnClick = [&](TObject*) { form->Close(); };
    WhenModalForm([&](TForm& f) {
      if (escape)
        PressKey(&f, VK_ESCAPE);
      else
        CloseBox(&f);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
  }
}

TEST_F(FormTest, ACallerFreesAModalFormOnceWhateverItsCloseActionAsked)
{
  std::vector<std::string> log;
  auto* form = NewForm<TLogForm>(nullptr);
  form->Log = &log;
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  WhenModalForm([](TForm& f) { f.Close(); });
  form->ShowModal();
  delete form;
  // Pumping gives any release queued by caFree its chance to run; one "destroyed" shows that the
  // caller's delete is the only destruction.
  Application->ProcessMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), "destroyed"), 1);
}

TEST_F(FormTest, AFormFreedInsideItsOwnNestedLoopGoesOnlyAfterItsHandlerReturns)
{
  std::vector<std::string> log;
  auto* form = NewForm<TLogForm>(nullptr);
  form->Log = &log;
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  auto* button = new TButton(form);
  button->SetParent(form);
  button->OnClick = [&](TObject*) {
    CloseBox(form);
    // Twenty rounds of the nested loop would let a queued release run here, while this handler is
    // still on the stack.
    for (int i = 0; i < 20; ++i)
      Application->ProcessMessages();
    form->Note("handler done");
  };
  form->Show();
  ClickOn(button);
  EXPECT_EQ(log.back(), "handler done");
  Application->ProcessMessages();
  // The destruction happens only once the outer loop runs after the click has returned.
  EXPECT_EQ(log.back(), "destroyed");
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndTheControlStillGetsThem)
{
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  form->SetKeyPreview(true);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  std::vector<std::string> log;
  form->OnKeyDown = [&](TObject* sender, Word& key, TShiftState shift) {
    // " ?" marks a sender other than the form, which the expected entries never contain.
    log.push_back("form " + std::to_string(key) + (shift.Contains(ssCtrl) ? " ctrl" : "") + (sender == form.get() ? "" : " ?"));
  };
  edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };
  edit->OnKeyPress = [&](TObject*, char& key) {
    if (key == 'b')
      key = 0;
  };
  form->Show();
  edit->SetFocus();
  PressKey(form.get(), 'A', {ssCtrl});
  PressKey(form.get(), VK_F10, {ssCtrl, ssShift});
  TypeText(form.get(), "abc");
  // 'A' is key code 65; the form's preview entry comes before the edit's own entry for the same
  // key.
  EXPECT_EQ(log[0], "form 65 ctrl");
  EXPECT_EQ(log[1], "edit 65");
  // VK_F10 is 121; the ctrl flag survives together with Shift.
  EXPECT_EQ(log[2], "form 121 ctrl");
  // Typing "abc" leaves "ac", because the handler zeroes 'b'.
  EXPECT_EQ(edit->Text(), "ac") << "OnKeyPress setting #0 consumes the key";
}

TEST_F(FormTest, FocusMovesInTabOrderWithExitBeforeEnter)
{
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  std::vector<std::string> log;
  std::vector<TWinControl*> controls;
  for (const char* name : {"First", "Second", "Third"}) {
    auto* memo = new TMemo(form.get());
    memo->SetName(name);
    memo->SetParent(form.get());
    memo->OnEnter = [&log, memo](TObject*) { log.push_back("enter " + memo->Name()); };
    memo->OnExit = [&log, memo](TObject*) { log.push_back("exit " + memo->Name()); };
    controls.push_back(memo);
  }
  // Moving Third to tab order 0 gives the order Third, First, Second, so Tab from Third reaches
  // First and Shift+Tab goes back to Third.
  controls[2]->SetTabOrder(0);
  form->Show();
  EXPECT_EQ(form->ActiveControl(), controls[2]) << "the first in tab order has the focus";
  PressKey(form.get(), VK_TAB);
  PressKey(form.get(), VK_TAB, {ssShift});
  EXPECT_EQ(log, (std::vector<std::string>{"enter Third", "exit Third", "enter First", "exit First", "enter Third"}));
}

TEST_F(FormTest, MessageBoxes)
{
  Application->SetTitle("Quorvex");
  // The callback checks the next box's title, text and buttons, then answers it with the named
  // button.
  AnswerMessageBox("OK", [](const TMessageBoxSeen& seen) {
    EXPECT_EQ(seen.Title, "Quorvex");
    EXPECT_EQ(seen.Text, "hello");
    EXPECT_EQ(seen.Buttons, "OK");
  });
  ShowMessage("hello");
  // Each answer's label maps to the MessageDlg result: "&Yes" gives mrYes and "&No" gives mrNo.
  for (auto [answer, result] : {std::pair{"&Yes", mrYes}, std::pair{"&No", mrNo}}) {
    AnswerMessageBox(answer, [](const TMessageBoxSeen& seen) {
      EXPECT_EQ(seen.Title, "Confirm");
      EXPECT_TRUE(seen.QuestionIcon);
      EXPECT_EQ(seen.Default, "&Yes");
      EXPECT_EQ(seen.Escape, "&No");
    });
    EXPECT_EQ(MessageDlg("Create?", mtConfirmation, {mbYes, mbNo}), result);
  }
  // A path of the longest a file system takes shows whole; a text of a
  // megabyte by its beginning and its end.
  const std::string longest = "C:\\" + std::string(4093, 'x') + " not exists !";
  AnswerMessageBox("OK", [&](const TMessageBoxSeen& seen) {
    EXPECT_EQ(seen.Text, longest);
    EXPECT_TRUE(seen.TextFits) << "wrapped within the box";
  });
  ShowMessage(longest);
  // A path wraps at its separators; what is copied from the box is its text.
  const std::string path = "C:\\" + std::string(60, 'd') + "\\" + std::string(200, 'e') + "\\book.xls not exists !";
  AnswerMessageBox("OK", [&](const TMessageBoxSeen& seen) {
    EXPECT_EQ(seen.Text, path);
    EXPECT_TRUE(seen.TextFits);
    // The label is found by the object name Qt gives a message box's text label. Selecting all of
    // it and pressing Ctrl+C copies it to the clipboard.
    auto* label = QApplication::activeModalWidget()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    label->setSelection(0, int(label->text().size()));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(vcl::FromQString(QGuiApplication::clipboard()->text()), path);
  });
  ShowMessage(path);
  AnswerMessageBox("OK", [](const TMessageBoxSeen& seen) {
    // The megabyte of 'x' is cut down to 64 * 1024 characters plus the ellipsis, keeping the
    // "C:\x" start and the " not exists !" end.
    EXPECT_EQ(seen.Text.size(), 64u * 1024 + 3) << "64 K letters and the ellipsis";
    EXPECT_EQ(seen.Text.substr(0, 4), "C:\\x");
    EXPECT_NE(seen.Text.find("x\xE2\x80\xA6x"), std::string::npos);
    EXPECT_EQ(seen.Text.substr(seen.Text.size() - 14), "x not exists !");
  });
  ShowMessage("C:\\" + std::string(1 << 20, 'x') + " not exists !");
}

// What a window manager is asked for: a sizeable form can be resized and has
// every box; a dialog keeps its size against the user and has a close box
// only, while code may still resize it.
TEST_F(FormTest, BorderStyles)
{
  // Resizable means the window's minimum and maximum sizes differ; MinMaxBoxes means both the
  // minimize and maximize hints are set.
  struct TCase {
    TFormBorderStyle Style;
    bool Resizable;
    bool MinMaxBoxes;
  };
  for (const TCase& c : {TCase{bsSizeable, true, true}, TCase{bsDialog, false, false}}) {
    SCOPED_TRACE(c.Style);
    std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
    form->SetBorderStyle(c.Style);
    // The outer size of 308 by 227 gives a client area of 300 by 200, so the frame takes 8 of the
    // width and 27 of the height.
    form->SetBounds(10, 10, 408, 327);
    form->Show();
    QWidget* window = vcl::WidgetOf(form.get());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.MinMaxBoxes);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.MinMaxBoxes);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(window->minimumSize() != window->maximumSize(), c.Resizable);
    window->resize(500, 400);
    // A resize from outside reaches the client rect only when the form is sizeable.
    EXPECT_EQ(form->ClientRect().Width() == 500, c.Resizable) << "resized from outside";
    form->SetBounds(10, 10, 308, 227);
    EXPECT_EQ(form->ClientRect(), (TRect{0, 0, 300, 200})) << "resized by code";
    EXPECT_EQ(window->size(), QSize(300, 200));
  }
}

TEST_F(FormTest, CaptionWithLineBreaksIsOneTitleLine)
{
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  form->SetName("TFormVeskA");
  EXPECT_EQ(form->Caption(), "TFormVeskA") << "a new form's caption follows its name";
  form->SetCaption("TFormVeskA\r\n");
  EXPECT_EQ(form->Caption(), "TFormVeskA\r\n");
  // The caption keeps the trailing CR LF, but the window title drops it.
  EXPECT_EQ(WindowTitle(form.get()), "TFormVeskA");
}

}
