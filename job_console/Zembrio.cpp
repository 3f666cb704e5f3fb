/*
 * Runs the job console: a form of lettered slot buttons, each opening the job window class
 * registered under the prefix plus the slot's letter, docked into GBSplitter and tiled. Opening a
 * slot (BBAClick, also reached by Ctrl+letter) records the window's handle in FWindowHandles by
 * slot number and sets the slot's SB indicator to OpenGlyph. FormClose is hooked onto each job
 * window opened here; it resets the indicator to IdleGlyph, zeroes the entry and frees the window.
 * FormCreate must run before any slot opens, since it sets the prefix and zeroes the table. Run
 * walks the open slots, enabling each window's Timer0 and captioning its Panel0.
 */
#include "job_console/Zembrio.h"

#include <cassert>
#include <memory>

#include "common/FormLayout.h"
#include "common/SlotConsole.h"
#include "common/SlotKey.h"
#include "job_console/LinkFile.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Timer.h"
#include "platform/winapi/WindowFunctions.h"

namespace quorvex {

TFormZembrio* FormZembrio = nullptr;

RTL_CLASS_IMPL(TFormZembrio, TForm)

namespace {
// Tile and Run take x 0 to 40 and 40 to 80 of the button bar; Close starts at 80 and, with width
// 34, ends at 114, inside the bar's 115.
constexpr TConsoleLayout ConsoleLayout{.Left = 0, .Top = 0, .ButtonBarWidth = 115, .CloseLeft = 80, .CloseWidth = 34, .CloseMargin = 6,
                                       .Indicator = {.Width = 33, .FontPixels = 13, .Spacing = 0}, .IndicatorsFromZ = false};
}

TFormZembrio::TFormZembrio(TComponent* AOwner) : TForm(AOwner)
{
  TConsoleControls::operator=(PlaceConsole(this, ConsoleLayout,
                                           {.PlaceButtons = [this](TToolBar* Bar) { PlaceTileAndRun(Bar); },
                                            .OnHideShowClick = [this](TObject* Sender) { SB0Click(Sender); },
                                            .OnSlotClick = [this](TObject* Sender) { BBAClick(Sender); }}));

  // Handlers are bound here, after PlaceConsole has built the controls they use.
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

void TFormZembrio::PlaceTileAndRun(TToolBar* Bar)
{
  SBTile = Place<TSpeedButton>(this, Bar, "SBTile", 0, 2, 40, 22);
  SBTile->SetCaption("Tile");
  SBTile->SetHint("Set Tile Window");
  SBRun = Place<TSpeedButton>(this, Bar, "SBRun", 40, 2, 40, 22);
  SBRun->SetCaption("Run");
  SBRun->SetHint("Setup Link Data");
  for (TSpeedButton* b : {SBTile, SBRun}) {
    b->SetShowHint(true);
    SetFont(b, "Times New Roman", 16, clWindowText, true);
  }
  SBTile->OnClick = [this](TObject* Sender) { SBTileClick(Sender); };
  SBRun->OnClick = [this](TObject* Sender) { SBRunClick(Sender); };
}

std::string TFormZembrio::WindowName(int Slot) const { return FWindowPrefix + SlotLetter(Slot); }

void TFormZembrio::FormCreate(TObject*)
{
  // Passed to LoadSlotTitles below, so it must be set before that call.
  FRootKey = JobConsoleRootKey;
  FWindowPrefix = "TFormVesk";
  // Every slot starts closed; SBRunClick skips slots whose entry is 0.
  FWindowHandles.fill(0);

  LoadSlotTitles(this, FRootKey, [this] { ShowSettings(); });
  // An error of the first-start settings window ends the handler above: then
  // the indicators keep their design glyphs.
  SetIndicatorGlyphs(ToolBar2, ImageList0, IdleGlyph);
}

void TFormZembrio::ShowSettings()
{
  // The unique_ptr frees the settings form once its modal loop returns, so each call builds a
  // fresh one.
  std::unique_ptr<TFormLinkFile> settings(NewForm<TFormLinkFile>(this));
  settings->ShowModal();
}

void TFormZembrio::FormShow(TObject*) {}

void TFormZembrio::FormClose(TObject* Sender, TCloseAction& Action)
{
  // Sender is the window being closed; only job windows hooked in BBAClick pass the prefix test.
  auto* window = dynamic_cast<TComponent*>(Sender);
  // The console itself ("FormZembrio") closes as the main window does.
  if (!window || window->Name().find(FWindowPrefix) == std::string::npos)
    return;
  // The slot letter is the window name's last character: closing "TFormVeskC" resets indicator
  // SBC.
  SetSlotGlyph(IdleGlyph, Find<TSpeedButton>("SB" + window->Name().substr(window->Name().size() - 1)));
  // The tag holds the slot number set on opening; the range check keeps the index within 1 to
  // SlotCount.
  if (window->Tag() >= 1 && window->Tag() <= SlotCount)
    FWindowHandles[static_cast<std::size_t>(window->Tag())] = 0;
  Action = caFree;
}

void TFormZembrio::FormKeyDown(TObject*, Word& Key, TShiftState Shift)
{
  // Only Ctrl is looked at; a disabled slot button opens its slot all the same.
  if (Shift.Contains(ssCtrl) && Key >= 'A' && Key <= 'Z')
    if (auto* button = Find<TBitBtn>(std::string("BB") + char(Key)))
      BBAClick(button);
  // Ctrl+F10 opens the settings window at any time, not only on first start.
  if (Shift.Contains(ssCtrl) && Key == VK_F10)
    ShowSettings();
}

void TFormZembrio::FormResize(TObject*) { SBTileClick(nullptr); }

void TFormZembrio::SB0Click(TObject*)
{
  // Hides or shows the slot group, then retiles the job windows.
  ToggleSlotGroup(*this);
  SBTileClick(nullptr);
}

void TFormZembrio::BBAClick(TObject* Sender)
{
  const int slot = SenderTag(Sender);
  // The same name serves as the registered class name and as the new window's component name.
  const std::string name = WindowName(slot);
  const TMetaClass* jobClass = GetClass(name);
  if (!jobClass) {
    ShowMessage("程式尚未建立！");
    return;
  }
  // A slot whose window is already open, found by name among the console's owned components, is
  // not opened a second time.
  if (FindComponent(name))
    return;
  auto* job = dynamic_cast<TForm*>(jobClass->Create(this));
  assert(job && "a job window class makes forms");

  TStringList lines;
  lines.Add(name);
  job->SetTag(slot);
  // A nonzero entry marks the slot open for SBRunClick; FormClose zeroes it.
  FWindowHandles[static_cast<std::size_t>(slot)] = job->Handle();
  job->SetName(name);
  job->SetCaption(lines.Text());
  // Routes the job window's close through FormClose, which resets the indicator and the handle
  // entry.
  job->OnClose = [this](TObject* S, TCloseAction& Action) { FormClose(S, Action); };
  // Docking reports nothing; a window that could not be docked stays where it is.
  ::SetParent(job->Handle(), GBSplitter->Handle());
  // The job window's list box, when it has one, receives the window name.
  if (auto* list = job->Find<TListBox>("ListBox0"))
    list->Items()->Add(name);
  job->Show();

  SetSlotGlyph(OpenGlyph, Find<TSpeedButton>("SB" + name.substr(name.size() - 1)));
  // Retiles so the new window takes its share of GBSplitter.
  SBTileClick(nullptr);
}

// Arranges the windows docked in GBSplitter side by side; called after each open, group toggle and
// resize.
void TFormZembrio::SBTileClick(TObject*) { TileWindows(GBSplitter->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr); }

void TFormZembrio::SBRunClick(TObject*)
{
  for (int n = 1; n <= SlotCount; ++n) {
    // Pending messages may open or close job windows: each slot is looked
    // up anew after them.
    Application->ProcessMessages();
    // A zero entry means the slot was never opened or has been closed.
    if (FWindowHandles[static_cast<std::size_t>(n)] == 0)
      continue;
    TComponent* job = FindComponent(WindowName(n));
    if (!job)
      continue;
    // Starts the window's Timer0 and captions Panel0 with the first line of ListBox0; a window
    // lacking any of these is left as is for that part.
    if (auto* timer = job->Find<TTimer>("Timer0"))
      timer->SetEnabled(true);
    if (auto* list = job->Find<TListBox>("ListBox0"))
      if (auto* panel = job->Find<TControl>("Panel0"))
        panel->SetCaption(list->Items()->Strings(0));
  }
}

void TFormZembrio::SetSlotGlyph(int ImageIndex, TSpeedButton* Button)
{
  // A null button, as when no SB control matches the letter, is ignored.
  if (!Button)
    return;
  TBitmap glyph;
  // Copies image ImageIndex of ImageList0 into a temporary bitmap that becomes the button's glyph.
  ImageList0->GetBitmap(ImageIndex, &glyph);
  Button->SetGlyph(glyph);
}

}
