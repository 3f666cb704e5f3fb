/*
 * Checks TFormZembrio, the console: its layout, how slot titles from the registry store become
 * button captions, enabled states and hints, the settings window at first start and with a store
 * that is read-only or locked by another sqlite connection, and the opening, docking, tiling,
 * closing and running of job windows. In place of the real job classes, TJobClasses registers
 * TTestJob variants under TFormVesk names for one test and restores whatever was there before.
 * Shows counts OnShow calls across all windows and is reset in SetUp. Errors, SetTitles, Slot and
 * Stored come from ConsoleFixture. MakeConsole must come after the titles and classes are set,
 * since the console reads them when made.
 */
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "job_console/LinkFile.h"
#include "job_console/Zembrio.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Timer.h"
#include "tests/job_console/ConsoleFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ReadOnlyStore.h"
#include "tests/support/TextFit.h"

using namespace quorvex;

namespace {

// Global because the OnShow lambda captures nothing; SetUp sets it back to 0.
int Shows = 0;

enum class TJobFailure { None, InConstructor, InShow };

// A job window as the console expects one: a disabled start timer Timer0,
// and, unless it is made like the ADO job window, a hidden ListBox0 and a
// Panel0. It may fail as it is made or as it is shown.
template <bool WithList, TJobFailure Failure = TJobFailure::None>
class TTestJob : public TForm {
public:
  // Timer0 starts disabled with a 60000 ms interval, so it never fires during a test; ListBox0 and
  // Panel0 exist only when WithList holds.
  explicit TTestJob(TComponent* AOwner) : TForm(AOwner)
  {
    SetBounds(10, 10, 300, 200);
    auto* timer = new TTimer(this);
    timer->SetName("Timer0");
    timer->SetEnabled(false);
    timer->SetInterval(60000);
    if (WithList) {
      auto* list = new TListBox(this);
      list->SetName("ListBox0");
      list->SetParent(this);
      list->Hide();
      auto* panel = new TPanel(this);
      panel->SetName("Panel0");
      panel->SetParent(this);
      panel->SetCaption("");
    }
    // Chosen at compile time per instantiation; the throw comes after the child components are
    // made.
    if constexpr (Failure == TJobFailure::InConstructor)
      throw Exception("The job window cannot be made");
    // Shows is raised before any throw, so a show that fails still counts.
    OnShow = [](TObject*) {
      ++Shows;
      if constexpr (Failure == TJobFailure::InShow)
        throw Exception("The job window cannot be shown");
    };
  }
};

// Job window classes registered under window names for one test; whatever
// was recorded under those names before is withdrawn meanwhile and recorded
// again afterwards.
class TJobClasses {
public:
  // Every name used is withdrawn again, and the class recorded before the test under that name is
  // registered once more.
  ~TJobClasses()
  {
    for (auto& [meta, previous] : FUsed) {
      UnRegisterClass(meta);
      if (previous)
        RegisterClass(*previous);
    }
  }
  // A class for the slot letter: with or without ListBox0, failing as it is
  // made or shown, or none at all.
  enum TKind { Base, WithoutList, FailsWhenMade, FailsWhenShown, None };
  // Any class already under the name is withdrawn first, so the new one can take the name; for
  // None the factory stays empty and nothing is registered, so GetClass finds no class.
  void Use(char letter, TKind kind)
  {
    const std::string name = std::string("TFormVesk") + letter;
    const TMetaClass* previous = GetClass(name);
    if (previous)
      UnRegisterClass(*previous);
    TMetaClass::TFactory factory;
    if (kind == Base)
      factory = MakeFactory<TTestJob<true>>();
    else if (kind == WithoutList)
      factory = MakeFactory<TTestJob<false>>();
    else if (kind == FailsWhenMade)
      factory = MakeFactory<TTestJob<true, TJobFailure::InConstructor>>();
    else if (kind == FailsWhenShown)
      factory = MakeFactory<TTestJob<true, TJobFailure::InShow>>();
    // The deque keeps earlier entries at their addresses as more are added, so a registered
    // metaclass is not moved.
    auto& meta = FUsed.emplace_back(TMetaClass(name, &TForm::StaticClass(), factory), previous).first;
    if (kind != None)
      RegisterClass(meta);
  }

private:
  std::deque<std::pair<TMetaClass, const TMetaClass*>> FUsed;
};

// Maps slot 1 to "A" and slot 26 to "Z".
std::string L(int n) { return std::string(1, char('A' + n - 1)); }

class ZembrioTest : public ConsoleFixture {
protected:
  void SetUp() override
  {
    ConsoleFixture::SetUp();
    Shows = 0;
  }
  // The console as the program block makes it, shown; no first start unless
  // the test left the store empty.
  void MakeConsole()
  {
    Console.reset(NewForm<TFormZembrio>(nullptr));
    Console->Show();
  }
  void TearDown() override
  {
    Console.reset();
    ConsoleFixture::TearDown();
  }
  TBitBtn* Button(int n) { return Console->Find<TBitBtn>("BB" + L(n)); }
  TSpeedButton* Indicator(int n) { return Console->Find<TSpeedButton>("SB" + L(n)); }
  TForm* Job(int n) { return Console->Find<TForm>("TFormVesk" + L(n)); }
  int JobCount()
  {
    int count = 0;
    for (int i = 0; i < Console->ComponentCount(); ++i)
      count += Console->Components(i)->Name().starts_with("TFormVesk");
    return count;
  }
  // Whether the indicator shows image index of ImageList0 as its one glyph.
  bool ShowsImage(int n, int index)
  {
    TBitmap image;
    Console->ImageList0->GetBitmap(index, &image);
    // One glyph only: the design glyph has two.
    return Indicator(n)->Glyph()->Pixels() == image.Pixels() && Indicator(n)->NumGlyphs() == 1;
  }
  // The store's file with the titles "Function A" to "Function Z", made
  // apart from the shared store, which the console opens afterwards.
  std::filesystem::path StoreOfFunctionTitles()
  {
    // The titles are written with a store of their own, apart from the shared one; each REG_SZ
    // value carries its terminating NUL.
    const auto file = TRegistryStore::DefaultFileName();
    TRegistryStore store(file);
    for (int n = 1; n <= SlotCount; ++n)
      EXPECT_TRUE(store.WriteValue(*store.CreateKey(store.Root(), Slot(n), true), "Title", REG_SZ,
                                   "Function " + L(n) + '\0'));
    return file;
  }
  // The design glyph is 32 wide and holds two images; it marks an indicator that the load never
  // set.
  bool ShowsDesignGlyph(int n) { return Indicator(n)->Glyph()->Width() == 32 && Indicator(n)->NumGlyphs() == 2; }

  std::unique_ptr<TFormZembrio> Console;
  TJobClasses Classes;
};

TEST_F(ZembrioTest, LayoutOfTheConsole)
{
  // One title keeps the store from being empty, so no first start shows the settings window.
  SetTitles({"x"});
  MakeConsole();
  EXPECT_EQ(Console->Caption(), "FormZembrio");
  EXPECT_EQ(Console->Name(), "FormZembrio");
  EXPECT_EQ(Console->Width(), 1024);
  EXPECT_EQ(Console->Height(), 690);
  EXPECT_EQ(Console->ClientWidth(), 1016);
  EXPECT_EQ(Console->ClientHeight(), 663);
  EXPECT_TRUE(Console->KeyPreview());
  EXPECT_EQ(Console->Position(), poScreenCenter);
  // "Hide", the slot letters and the buttons show at their font's own width.
  EXPECT_EQ(TextsNarrowedThatFit(*Console), std::vector<std::string>{});

  auto bounds = [](TControl* c) { return TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()}; };
  EXPECT_EQ(bounds(Console->PanelTop), (TRect{0, 0, 1016, 28}));
  EXPECT_EQ(Console->PanelTop->Color(), clBlue);
  EXPECT_EQ(Console->ToolBar1->Width(), 40);
  // ToolBar2 fills the gap: 41 + 859 = 900, and 900 + 115 = 1015, one pixel inside the right
  // bevel.
  EXPECT_EQ(Console->ToolBar1->Left(), 1) << "inside the panel's bevel";
  EXPECT_EQ(Console->ToolBar3->Width(), 115);
  EXPECT_EQ(Console->ToolBar3->Left() + 115, 1015);
  EXPECT_EQ(Console->ToolBar2->Left(), 41);
  EXPECT_EQ(Console->ToolBar2->Width(), 859);
  EXPECT_EQ(Console->ToolBar2->Color(), clPurple);
  EXPECT_FALSE(Console->ToolBar2->Enabled());
  EXPECT_TRUE(Console->ToolBar2->ShowHint());
  EXPECT_EQ(Console->ToolBar2->Images(), Console->ImageList0);
  EXPECT_EQ(Console->ToolBar3->Color(), clRed);
  // GBGroup is 127 high, the height that hiding it gives to the host area below.
  EXPECT_EQ(bounds(Console->GBGroup), (TRect{0, 28, 1016, 155}));
  EXPECT_EQ(bounds(Console->GBSplitter), (TRect{0, 155, 1016, 663}));
  EXPECT_EQ(Console->GBSplitter->Color(), clSkyBlue);
  EXPECT_EQ(Console->GBGroup->TabOrder(), 0);
  EXPECT_EQ(Console->PanelTop->TabOrder(), 1);
  EXPECT_EQ(Console->GBSplitter->TabOrder(), 2);

  EXPECT_EQ(Console->SB0->Caption(), "Hide");
  EXPECT_EQ(bounds(Console->SB0), (TRect{0, 2, 40, 25}));
  EXPECT_EQ(Console->SB0->Font()->Color(), clBlue);
  EXPECT_EQ(Console->SBTile->Hint(), "Set Tile Window");
  EXPECT_EQ(Console->SBRun->Hint(), "Setup Link Data");
  EXPECT_EQ(bounds(Console->SBRun), (TRect{40, 2, 80, 24}));
  EXPECT_EQ(Console->BBClose->Kind(), bkClose);
  EXPECT_EQ(Console->BBClose->Caption(), "&Close");
  EXPECT_EQ(bounds(Console->BBClose), (TRect{80, 2, 114, 24}));
  EXPECT_EQ(Console->ImageList0->Count(), 3);

  struct TRow {
    int Slot;
    int Left;
    int Top;
  };
  for (TRow r : {TRow{1, 1, 8}, TRow{2, 78, 8}, TRow{13, 936, 8}, TRow{14, 1, 68}, TRow{15, 78, 68}, TRow{26, 936, 68}}) {
    SCOPED_TRACE(r.Slot);
    EXPECT_EQ(bounds(Button(r.Slot)), (TRect{r.Left, r.Top, r.Left + 78, r.Top + 57}));
    EXPECT_EQ(Button(r.Slot)->Parent(), Console->GBGroup);
  }
  for (int n = 1; n <= 26; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n)->Tag(), n);
    EXPECT_EQ(Button(n)->TabOrder(), n - 1);
    // Indicators sit 33 apart: slot 26 spans 825 to 858, inside ToolBar2's width of 859.
    EXPECT_EQ(bounds(Indicator(n)), (TRect{33 * (n - 1), 2, 33 * n, 24}));
    EXPECT_EQ(Indicator(n)->Parent(), Console->ToolBar2);
    EXPECT_EQ(Indicator(n)->Caption(), L(n));
    EXPECT_EQ(Indicator(n)->Font()->Color(), clGreen);
    EXPECT_TRUE(ShowsImage(n, 1)) << "idle glyph";
  }
}

TEST_F(ZembrioTest, TitlesBecomeCaptionsEnabledStatesAndHints)
{
  // An empty title disables its button while spaces alone keep it enabled; a multi-line title is
  // kept as written.
  SetTitles({"Payroll", "", "   ", "Line one\r\nLine two"});
  DeleteKey(Slot(5));
  TRegistry reg;
  // Slot 6's key is deleted while this TRegistry still has it open.
  reg.OpenKey(Slot(6), false);
  // A value of another type without data reads as the empty text.
  SetValue(Slot(7), "Title", REG_DWORD, "");
  // The text stops at the embedded NUL and %HOME% is not expanded.
  SetValue(Slot(8), "Title", REG_EXPAND_SZ, std::string("%HOME%\0tail", 11));
  DeleteKey(Slot(6));
  MakeConsole();
  struct TCase {
    int Slot;
    std::string Caption;
    bool Enabled;
  };
  for (const TCase& c : {TCase{1, "Payroll", true}, TCase{2, "", false}, TCase{3, "   ", true},
                         TCase{4, "Line one\r\nLine two", true}, TCase{5, "", false}, TCase{6, "", false},
                         TCase{7, "", false}, TCase{8, "%HOME%", true}, TCase{26, "", false}}) {
    SCOPED_TRACE(c.Slot);
    EXPECT_EQ(Button(c.Slot)->Caption(), c.Caption);
    EXPECT_EQ(Button(c.Slot)->Enabled(), c.Enabled);
    EXPECT_EQ(Indicator(c.Slot)->Hint(), c.Caption);
  }
  // None of these titles raised an error.
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ZembrioTest, ATitleOfAnotherTypeStopsTheLoadAtItsSlot)
{
  SetTitles({"One", "Two", "Three", "Four"});
  // Unlike slot 7, this DWORD has four bytes of data, and it stops the load: slots from 3 on keep
  // their design caption, stay enabled and have no hint.
  SetValue(Slot(3), "Title", REG_DWORD, std::string("\x01\0\0\0", 4));
  MakeConsole();
  EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for 'Title'"});
  EXPECT_EQ(Button(2)->Caption(), "Two");
  for (int n : {3, 4, 26}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n)->Caption(), "BB" + L(n));
    EXPECT_TRUE(Button(n)->Enabled());
    EXPECT_EQ(Indicator(n)->Hint(), "");
  }
  // Even slot 1, which loaded, keeps its design glyph, so the glyphs are set only after a load
  // that completes.
  for (int n : {1, 3, 26})
    EXPECT_TRUE(ShowsDesignGlyph(n)) << n;
}

TEST_F(ZembrioTest, FirstStartShowsTheSettingsWindowBeforeTheConsole)
{
  bool seen = false;
  int componentsWithSettings = 0;
  // The store is empty, so the settings window is shown modally while the console is being made
  // and before it is shown; its memos hold the "Function" default titles.
  WhenModalForm([&](TForm& form) {
    seen = true;
    EXPECT_EQ(form.Caption(), "FormLinkFile");
    ASSERT_NE(form.Owner(), nullptr);
    EXPECT_FALSE(dynamic_cast<TForm*>(form.Owner())->Visible()) << "the console is not shown yet";
    componentsWithSettings = form.Owner()->ComponentCount();
    EXPECT_EQ(form.Find<TMemo>("MemoA")->Text(), "Function A");
    EXPECT_EQ(form.Find<TMemo>("MemoZ")->Text(), "Function Z");
    form.Find<TMemo>("MemoB")->SetText("Billing");
    PressKey(&form, VK_RETURN);
  });
  MakeConsole();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Errors.empty());
  // The count taken in the handler includes the settings window itself, hence the one fewer.
  EXPECT_EQ(Console->ComponentCount(), componentsWithSettings - 1) << "the settings window leaves nothing behind";
  EXPECT_EQ(Console->FindComponent("FormLinkFile"), nullptr) << "released once shown";
  for (int n = 1; n <= 26; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n)->Caption(), n == 2 ? "Billing" : "Function " + L(n));
    EXPECT_TRUE(Button(n)->Enabled());
    EXPECT_TRUE(ShowsImage(n, 1));
  }
}

// The titles show; what the settings window writes is refused with the
// registry's own text, and its second close closes it.
TEST_F(ZembrioTest, AStoreThatCannotBeWrittenShowsItsTitles)
{
  const auto file = StoreOfFunctionTitles();
  // Both the folder and the file are made read-only while readOnly lives.
  ReadOnlyStore readOnly(DriveC().parent_path(), file, ReadOnlyStore::FolderAndFile);
  MakeConsole();
  EXPECT_EQ(Errors, std::vector<std::string>{});
  for (int n = 1; n <= SlotCount; ++n)
    EXPECT_EQ(Button(n)->Caption(), "Function " + L(n));

  bool shown = false;
  WhenModalForm([&](TForm& settings) {
    shown = true;
    EXPECT_EQ(settings.Find<TMemo>("MemoC")->Text(), "Function C");
    // The first failure schedules a second close; that close fails with the same text, and the
    // window closes all the same.
    Application->OnException = [&](TObject*, const Exception& e) {
      Errors.push_back(e.Message());
      if (Errors.size() == 1)
        Later([&] { ClickOn(settings.Find<TControl>("BBClose")); });
    };
    ClickOn(settings.Find<TControl>("BBClose"));
  });
  // Ctrl+F10 opens the settings window.
  PressKey(Console.get(), VK_F10, {ssCtrl});
  EXPECT_TRUE(shown);
  EXPECT_EQ(Errors, (std::vector<std::string>{"Failed to set data for 'Title'", "Failed to set data for 'Title'"}));
}

// Another connection to the store holds its write transaction while this
// lives, as the sqlite3 shell does between BEGIN IMMEDIATE and COMMIT.
class TStoreWriter {
public:
  explicit TStoreWriter(const std::filesystem::path& file)
  {
    EXPECT_EQ(sqlite3_open(file.c_str(), &FDb), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the destructor's COMMIT,
    // while other connections can still read.
    EXPECT_EQ(sqlite3_exec(FDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~TStoreWriter()
  {
    EXPECT_EQ(sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(FDb);
  }
  TStoreWriter(const TStoreWriter&) = delete;
  TStoreWriter& operator=(const TStoreWriter&) = delete;

private:
  sqlite3* FDb = nullptr;
};

// The console starts with its titles while another program writes the store;
// the settings window's close waits for that writer, reports the lock with
// the store's own text, and saves at the next close once the writer is done.
TEST_F(ZembrioTest, AStoreBeingWrittenShowsItsTitlesAndTheSettingsSaveOnceTheWriterIsDone)
{
  const auto file = StoreOfFunctionTitles();
  auto writer = std::make_unique<TStoreWriter>(file);
  MakeConsole();
  EXPECT_EQ(Errors, std::vector<std::string>{});
  for (int n = 1; n <= SlotCount; ++n)
    EXPECT_EQ(Button(n)->Caption(), "Function " + L(n));

  // A busy timeout of 100 ms makes the locked save fail quickly with the text checked below.
  Store().SetBusyTimeout(100);
  WhenModalForm([&](TForm& settings) {
    settings.Find<TMemo>("MemoC")->SetText("Changed");
    Application->OnException = [&](TObject*, const Exception& e) {
      Errors.push_back(e.Message());
      if (Errors.size() > 1)
        return;
      // The first failure releases the writer and schedules a second close, which then saves;
      // later errors only get recorded.
      writer.reset();
      Later([&] { ClickOn(settings.Find<TControl>("BBClose")); });
    };
    ClickOn(settings.Find<TControl>("BBClose"));
  });
  PressKey(Console.get(), VK_F10, {ssCtrl});
  EXPECT_EQ(Errors, std::vector<std::string>{"The registry store " + file.string()
                                             + " is locked by another process: it stayed locked for more than 100 "
                                               "ms. Try again later."});
  // Only the changed slot differs from what the store held before.
  EXPECT_EQ(Stored(Slot(3), "Title"), "Changed");
  EXPECT_EQ(Stored(Slot(4), "Title"), "Function D");
}

TEST_F(ZembrioTest, OpeningASlotWithoutAJobWindowClassReportsIt)
{
  SetTitles({"A", "B"});
  Classes.Use('B', TJobClasses::None);
  MakeConsole();
  std::string shown;
  // Answers the message box with OK and keeps its text.
  AnswerMessageBox("OK", [&](const TMessageBoxSeen& box) { shown = box.Text; });
  ClickOn(Button(2));
  // The console's own text for a slot without a job window class; no window is made and the slot
  // stays idle.
  EXPECT_EQ(shown, "程式尚未建立！");
  EXPECT_EQ(JobCount(), 0);
  EXPECT_TRUE(ShowsImage(2, 1));
  EXPECT_EQ(Console->WindowHandle(2), 0u);
}

TEST_F(ZembrioTest, OpeningASlotDocksShowsAndTilesItsJobWindow)
{
  SetTitles({"A", "B", "C"});
  Classes.Use('B', TJobClasses::Base);
  Classes.Use('C', TJobClasses::WithoutList);
  MakeConsole();
  ClickOn(Button(2));
  TForm* job = Job(2);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Owner(), Console.get());
  EXPECT_EQ(job->Tag(), 2);
  EXPECT_EQ(job->Caption(), "TFormVeskB\r\n");
  EXPECT_EQ(Console->WindowHandle(2), job->Handle());
  EXPECT_EQ(job->Find<TListBox>("ListBox0")->Items()->Text(), "TFormVeskB\r\n");
  EXPECT_TRUE(job->Visible());
  EXPECT_EQ(Shows, 1);
  EXPECT_TRUE(ShowsImage(2, 0));
  QWidget* frame = vcl::WidgetOf(job)->parentWidget();
  auto* sub = qobject_cast<QMdiSubWindow*>(frame);
  ASSERT_NE(sub, nullptr) << "docked";
  // Docked into the MDI area that lies in GBSplitter.
  EXPECT_EQ(sub->mdiArea()->parentWidget(), vcl::WidgetOf(Console->GBSplitter));
  const int area = sub->mdiArea()->width();
  EXPECT_EQ(job->Width(), area) << "one window fills the host area";

  // A second click changes nothing; a window without ListBox0 opens as well,
  // and the two share the host area side by side.
  ClickOn(Button(2));
  EXPECT_EQ(JobCount(), 1);
  EXPECT_EQ(Shows, 1);
  EXPECT_EQ(job->Width(), area);
  ClickOn(Button(3));
  ASSERT_NE(Job(3), nullptr);
  EXPECT_EQ(Job(3)->Caption(), "TFormVeskC\r\n");
  EXPECT_TRUE(ShowsImage(3, 0));
  // Two windows share the width, each within one pixel of half, which allows for an odd area
  // width.
  EXPECT_EQ(job->Width() + Job(3)->Width(), area);
  EXPECT_NEAR(job->Width(), area / 2, 1);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ZembrioTest, AJobWindowThatFailsToBeMadeLeavesNothingAndOneThatFailsToShowIsDockedAllTheSame)
{
  SetTitles({"A", "B", "C"});
  Classes.Use('B', TJobClasses::FailsWhenMade);
  Classes.Use('C', TJobClasses::FailsWhenShown);
  MakeConsole();

  ClickOn(Button(2));
  // The constructor's exception reaches Errors, and no component is left behind.
  EXPECT_EQ(Errors, (std::vector<std::string>{"The job window cannot be made"}));
  EXPECT_EQ(JobCount(), 0) << "no window is left of it";
  EXPECT_EQ(Console->WindowHandle(2), 0u);
  EXPECT_TRUE(ShowsImage(2, 1));

  // The show handler's error is reported; the window is shown, docked and
  // tiled, and its indicator lit, as for any other.
  Errors.clear();
  ClickOn(Button(3));
  // The show handler's error is reported, yet the window stays open and docked.
  EXPECT_EQ(Errors, (std::vector<std::string>{"The job window cannot be shown"}));
  TForm* job = Job(3);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Visible());
  EXPECT_EQ(Console->WindowHandle(3), job->Handle());
  EXPECT_TRUE(ShowsImage(3, 0));
  auto* sub = qobject_cast<QMdiSubWindow*>(vcl::WidgetOf(job)->parentWidget());
  ASSERT_NE(sub, nullptr) << "docked";
  EXPECT_EQ(job->Width(), sub->mdiArea()->width()) << "tiled over the host area";
}

TEST_F(ZembrioTest, ClosingAJobWindowFreesItAndTheSlotOpensAnew)
{
  SetTitles({"A", "B"});
  Classes.Use('A', TJobClasses::Base);
  Classes.Use('B', TJobClasses::Base);
  MakeConsole();
  ClickOn(Button(1));
  ClickOn(Button(2));
  const int widthOfB = Job(2)->Width();
  CloseBox(Job(1));
  // The glyph and handle change at once; the window is destroyed only when messages are handled.
  EXPECT_TRUE(ShowsImage(1, 1));
  EXPECT_EQ(Console->WindowHandle(1), 0u);
  Application->ProcessMessages();
  EXPECT_EQ(Job(1), nullptr) << "destroyed";
  EXPECT_EQ(Job(2)->Width(), widthOfB) << "no tiling after a close";
  ClickOn(Button(1));
  ASSERT_NE(Job(1), nullptr);
  // Three shows: A, B and A again.
  EXPECT_EQ(Shows, 3);
  EXPECT_EQ(Job(1)->Find<TListBox>("ListBox0")->Items()->Count(), 1);
  EXPECT_TRUE(ShowsImage(1, 0));
}

TEST_F(ZembrioTest, TheConsolesOwnCloseTouchesNoSlot)
{
  SetTitles({"A"});
  Classes.Use('A', TJobClasses::Base);
  MakeConsole();
  ClickOn(Button(1));
  TCloseAction action = caHide;
  // With the console itself as sender the action stays caHide and slot 1 keeps its handle and
  // glyph.
  Console->FormClose(Console.get(), action);
  EXPECT_EQ(action, caHide);
  EXPECT_TRUE(ShowsImage(1, 0));
  EXPECT_NE(Console->WindowHandle(1), 0u);
}

TEST_F(ZembrioTest, RunStartsTheTimersOfOpenJobWindows)
{
  SetTitles({"A", "B", "C"});
  Classes.Use('A', TJobClasses::Base);
  Classes.Use('B', TJobClasses::WithoutList);
  Classes.Use('C', TJobClasses::Base);
  MakeConsole();
  // With no window open, Run makes none.
  ClickOn(Console->SBRun);
  EXPECT_EQ(JobCount(), 0);
  for (int n : {1, 2, 3})
    ClickOn(Button(n));
  ClickOn(Console->SBRun);
  for (int n : {1, 2, 3})
    EXPECT_TRUE(Job(n)->Find<TTimer>("Timer0")->Enabled()) << n;
  EXPECT_EQ(Job(1)->Find<TControl>("Panel0")->Caption(), "TFormVeskA");
  EXPECT_EQ(Job(3)->Find<TControl>("Panel0")->Caption(), "TFormVeskC") << "served after a window without ListBox0";

  // A window closed for the console but not yet destroyed is skipped.
  Job(1)->Find<TTimer>("Timer0")->SetEnabled(false);
  TCloseAction action = caHide;
  Console->FormClose(Job(1), action);
  EXPECT_EQ(action, caFree);
  ClickOn(Console->SBRun);
  ASSERT_NE(Job(1), nullptr);
  EXPECT_FALSE(Job(1)->Find<TTimer>("Timer0")->Enabled());
}

TEST_F(ZembrioTest, KeyCommandsLookOnlyAtCtrl)
{
  SetTitles({"A", "", "C", "D"});
  for (char c : {'A', 'B', 'C', 'D'})
    Classes.Use(c, TJobClasses::Base);
  MakeConsole();
  struct TCase {
    Word Key;
    TShiftState Shift;
    int Opens;  // slot, 0 for none
  };
  // Only Ctrl decides: 'A' alone or with Shift and 'D' with Alt open nothing, while Ctrl with
  // Shift still opens C; slot B has an empty title and a disabled button, yet Ctrl+B opens it.
  for (const TCase& c : {TCase{'A', {}, 0}, TCase{'A', {ssShift}, 0}, TCase{'A', {ssCtrl}, 1},
                         TCase{'B', {ssCtrl}, 2}, TCase{'C', {ssCtrl, ssShift}, 3}, TCase{'D', {ssAlt}, 0}}) {
    SCOPED_TRACE(std::string(1, char(c.Key)));
    const int before = JobCount();
    PressKey(Console.get(), c.Key, c.Shift);
    Application->ProcessMessages();
    EXPECT_EQ(JobCount(), before + (c.Opens ? 1 : 0));
    if (c.Opens) {
      EXPECT_NE(Job(c.Opens), nullptr);
    }
  }
  EXPECT_FALSE(Button(2)->Enabled()) << "a disabled button's slot opens with Ctrl";

  // F10 alone shows nothing; Ctrl+F10 shows the settings window modally, and
  // what is saved there shows on the buttons only at the next start.
  PressKey(Console.get(), VK_F10);
  Application->ProcessMessages();
  int settingsShown = 0;
  WhenModalForm([&](TForm& form) {
    ++settingsShown;
    EXPECT_EQ(form.Caption(), "FormLinkFile");
    EXPECT_EQ(form.Owner(), Console.get());
    form.Find<TMemo>("MemoA")->SetText("Renamed");
    ClickOn(form.Find<TBitBtn>("BBClose"));
  });
  PressKey(Console.get(), VK_F10, {ssCtrl});
  EXPECT_EQ(settingsShown, 1);
  EXPECT_EQ(Console->FindComponent("FormLinkFile"), nullptr);
  EXPECT_EQ(Stored(Slot(1), "Title"), "Renamed");
  // The stored title changed, but the caption keeps the value read when the console started.
  EXPECT_EQ(Button(1)->Caption(), "A");
}

TEST_F(ZembrioTest, HideShowAndResizingTileTheHostAreaAnew)
{
  SetTitles({"A", "B"});
  Classes.Use('A', TJobClasses::Base);
  Classes.Use('B', TJobClasses::Base);
  MakeConsole();
  ClickOn(Button(1));
  ClickOn(Button(2));
  const int height = Job(1)->Height();
  const int width = Job(1)->Width();

  ClickOn(Console->SB0);
  EXPECT_EQ(Console->SB0->Caption(), "Show");
  EXPECT_FALSE(Console->GBGroup->Visible());
  // Hiding GBGroup gives its 127 px to the host area, and both tiled windows grow by that much.
  EXPECT_EQ(Job(1)->Height(), height + 127);
  EXPECT_EQ(Job(2)->Height(), height + 127);
  ClickOn(Console->SB0);
  EXPECT_EQ(Console->SB0->Caption(), "Hide");
  EXPECT_TRUE(Console->GBGroup->Visible());
  EXPECT_EQ(Job(1)->Height(), height);

  // The console grows by 200 by 100: the two side-by-side windows split the extra width, 100 each,
  // and each takes the full extra height.
  Console->SetBounds(Console->Left(), Console->Top(), 1024 + 200, 690 + 100);
  EXPECT_EQ(Job(1)->Width(), width + 100);
  EXPECT_EQ(Job(1)->Height(), height + 100);

  // Tile brings a window moved by hand back into the grid.
  Job(2)->SetBounds(5, 5, 50, 50);
  ClickOn(Console->SBTile);
  EXPECT_EQ(Job(2)->Width(), width + 100);
}

}
