#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/WindowFunctions.h"
#include "tests/support/FormDriver.h"

namespace {

std::string Letter(int i) { return std::string(1, static_cast<char>('A' + i)); }

template <class T>
T* Add(TWinControl* parent, const std::string& name)
{
  auto* control = new T(parent);
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

// The names of the controls that the focus visits, from the one focused at
// show, pressing Tab (or Shift+Tab) count times.
std::vector<std::string> TabWalk(TForm* form, int count, bool forward = true)
{
  std::vector<std::string> names{form->ActiveControl() ? form->ActiveControl()->Name() : ""};
  for (int i = 0; i < count; ++i) {
    PressKey(form, VK_TAB, forward ? TShiftState{} : TShiftState{ssShift});
    names.push_back(form->ActiveControl() ? form->ActiveControl()->Name() : "");
  }
  return names;
}

TEST(TabOrderTest, SiblingsFollowTheirTabOrderWhateverTheOrderOfCreation)
{
  // The settings window's rows: each row makes its memo before its edit,
  // the two buttons come last; tab order BBClose, Button1, the edits, then
  // the memos. Tab orders are given in ascending order, so that each lands
  // where it is asked for.
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  std::vector<TMemo*> memos;
  std::vector<TEdit*> edits;
  for (int i = 0; i < 26; ++i) {
    memos.push_back(Add<TMemo>(form.get(), "Memo" + Letter(i)));
    edits.push_back(Add<TEdit>(form.get(), "ExeName" + Letter(i)));
  }
  auto* close = Add<TBitBtn>(form.get(), "BBClose");
  close->SetKind(bkClose);
  auto* save = Add<TButton>(form.get(), "Button1");
  close->SetTabOrder(0);
  save->SetTabOrder(1);
  for (int i = 0; i < 26; ++i)
    edits[static_cast<std::size_t>(i)]->SetTabOrder(2 + i);
  for (int i = 0; i < 26; ++i)
    memos[static_cast<std::size_t>(i)]->SetTabOrder(28 + i);
  EXPECT_EQ(memos[25]->TabOrder(), 53);

  std::vector<std::string> expected{"BBClose", "Button1"};
  for (int i = 0; i < 26; ++i)
    expected.push_back("ExeName" + Letter(i));
  for (int i = 0; i < 26; ++i)
    expected.push_back("Memo" + Letter(i));
  expected.push_back("BBClose");
  form->Show();
  EXPECT_EQ(TabWalk(form.get(), 54), expected) << "Tab runs through all and comes back to the first";
  std::vector<std::string> backwards(expected.rbegin(), expected.rend());
  EXPECT_EQ(TabWalk(form.get(), 54, false), backwards);
}

TEST(TabOrderTest, NestedContainersAreWalkedInTheirOwnTabOrderAndHiddenOrDisabledOnesSkipped)
{
  // The console's layout: the slot buttons' group box (tab order 0) before
  // the top panel (1) whose tool bar holds BBClose, and the host area (2),
  // which holds nothing that takes the focus.
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  auto* top = Add<TPanel>(form.get(), "PanelTop");
  auto* bar = Add<TToolBar>(top, "ToolBar3");
  Add<TBitBtn>(bar, "BBClose")->SetKind(bkClose);
  auto* group = Add<TGroupBox>(form.get(), "GBGroup");
  std::vector<TBitBtn*> slotButtons;
  for (int i = 0; i < 26; ++i)
    slotButtons.push_back(Add<TBitBtn>(group, "BB" + Letter(i)));
  auto* host = Add<TGroupBox>(form.get(), "GBSplitter");
  group->SetTabOrder(0);
  top->SetTabOrder(1);
  host->SetTabOrder(2);

  std::vector<std::string> expected;
  for (int i = 0; i < 26; ++i)
    expected.push_back("BB" + Letter(i));
  expected.push_back("BBClose");
  expected.push_back("BBA");
  form->Show();
  EXPECT_EQ(TabWalk(form.get(), 27), expected);

  slotButtons[1]->SetEnabled(false);
  PressKey(form.get(), VK_TAB);
  EXPECT_EQ(form->ActiveControl()->Name(), "BBC") << "a disabled slot button is passed over";
  group->Hide();
  EXPECT_EQ(TabWalk(form.get(), 2), (std::vector<std::string>{"BBC", "BBClose", "BBClose"}))
      << "the buttons of a hidden group take no focus";
}

TEST(KeyPressTest, ACharacterChangedByOnKeyPressReachesTheControl)
{
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  form->SetKeyPreview(true);
  auto* edit = Add<TEdit>(form.get(), "Edit1");
  auto* memo = Add<TMemo>(form.get(), "Memo1");
  std::string seenByEdit;
  // The form upper-cases and drops digits; the control then sees the
  // changed character and turns '*' into '-'.
  form->OnKeyPress = [](TObject*, char& key) {
    if (key >= 'a' && key <= 'z')
      key = static_cast<char>(key - 'a' + 'A');
    else if (key >= '0' && key <= '9')
      key = 0;
  };
  for (TWinControl* control : std::vector<TWinControl*>{edit, memo})
    control->OnKeyPress = [&seenByEdit](TObject*, char& key) {
      seenByEdit += key;
      if (key == '*')
        key = '-';
    };
  form->Show();
  for (TWinControl* control : std::vector<TWinControl*>{edit, memo}) {
    seenByEdit.clear();
    control->SetFocus();
    TypeText(form.get(), "ab1*c");
    EXPECT_EQ(control->Text(), "AB-C") << control->Name();
    EXPECT_EQ(seenByEdit, "AB*C") << control->Name() << ": each character once, the dropped one never";
  }
}

TEST(KeyPressTest, TwoPressesBackToBackAtOneAddressAreEachHandledOnce)
{
  // The edit's handler hides the edit, so the focus is gone when Qt passes
  // the first press on to the form; the second press goes to the form
  // itself, in the same event object's place, before the loop runs.
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  auto* edit = Add<TEdit>(form.get(), "Edit1");
  int atEdit = 0, atForm = 0;
  edit->OnKeyDown = [&](TObject*, Word&, TShiftState) {
    ++atEdit;
    edit->Hide();
  };
  form->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++atForm; };
  form->Show();
  edit->SetFocus();
  std::optional<QKeyEvent> press;
  for (QWidget* target : {vcl::WidgetOf(edit), vcl::WidgetOf(form.get())}) {
    press.emplace(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(target, &*press);
    press.reset();
  }
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(atEdit, 1);
  EXPECT_EQ(atForm, 1) << "the first press once at the edit only, the second once at the form";
}

TEST(KeyPressTest, AModalWindowOpenedByAKeyWithDockedFormsAroundOpensOnceAndItsCloseButtonClosesIt)
{
  // A console: forms docked in its host area, each opened by a click on a
  // button of the console, and Ctrl+F10 through its key preview shows a
  // modal window whose close button (kind close) has the focus first. Keys
  // go to the control they are sent to, wherever the window's focus is:
  // the modal window may not have taken it yet when Enter comes.
  std::unique_ptr<TForm> console(NewForm<TForm>(nullptr));
  console->SetBounds(0, 0, 800, 600);
  auto* open = Add<TButton>(console.get(), "BBA");
  open->SetAlign(alTop);
  auto* host = Add<TGroupBox>(console.get(), "Host");
  host->SetAlign(alClient);
  console->SetKeyPreview(true);
  int jobs = 0;
  open->OnClick = [&](TObject*) {
    TForm* job = NewForm<TForm>(console.get());
    job->SetName("Job" + std::to_string(++jobs));
    Add<TEdit>(job, "Edit1");
    SetParent(job->Handle(), host->Handle());
    job->Show();
    TileWindows(host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
  };
  console->Show();
  ClickOn(open);
  ClickOn(open);
  ASSERT_EQ(jobs, 2);
  // The console's window becomes active; the focus of that window is in
  // the job form shown last, while the console's own active control is BBA.
  ProcessMessagesFor(100);
  int opened = 0;
  TModalResult result = mrNone;
  console->OnKeyDown = [&](TObject*, Word& key, TShiftState shift) {
    if (key != VK_F10 || !shift.Contains(ssCtrl))
      return;
    if (++opened > 1) {
      ADD_FAILURE() << "one press opened the window again";
      return;
    }
    std::unique_ptr<TForm> settings(NewForm<TForm>(console.get()));
    settings->SetName("Settings");
    Add<TBitBtn>(settings.get(), "BBClose")->SetKind(bkClose);
    Add<TEdit>(settings.get(), "Edit1");
    result = settings->ShowModal();
  };
  for (bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "click" : "Enter");
    opened = 0;
    result = mrNone;
    bool answered = false;
    WhenModalForm([&](TForm& settings) {
      answered = true;
      EXPECT_EQ(settings.ActiveControl(), settings.FindComponent("BBClose"));
      if (byClick)
        ClickOn(settings.Find<TBitBtn>("BBClose"));
      else
        PressKey(&settings, VK_RETURN);
      // A window that stayed open fails the test rather than holding it.
      if (settings.ModalResult() == mrNone) {
        ADD_FAILURE() << "the close button left the window open";
        settings.SetModalResult(mrAbort);
      }
    });
    PressKey(console.get(), VK_F10, {ssCtrl});
    EXPECT_TRUE(answered);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(result, mrCancel);
    Application->ProcessMessages();
  }
}

}
