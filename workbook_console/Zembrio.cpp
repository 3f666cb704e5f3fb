#include "workbook_console/Zembrio.h"

#include <memory>

#include "common/FormLayout.h"
#include "common/SlotConsole.h"
#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Dialogs.h"
#include "platform/winapi/Shell.h"
#include "platform/winapi/WindowFunctions.h"
#include "workbook_console/LinkFile.h"

namespace ravulen {

TFormZembrio* FormZembrio = nullptr;

RTL_CLASS_IMPL(TFormZembrio, TForm)

namespace {
constexpr const char* WorkbookTitlePrefix = "MicroSoft Excel - ";
// The workbook window that slot Z's focus step docks, whatever slot Z links.
constexpr const char* SamplesTitle = "MicroSoft Excel - SAMPLES.XLS";
constexpr TConsoleLayout ConsoleLayout{.Left = 381, .Top = 105, .ButtonBarWidth = 63, .CloseLeft = 32, .CloseWidth = 32, .CloseMargin = 5,
                                       .Indicator = {.Width = 35, .FontPixels = 16, .Spacing = 2}, .IndicatorsFromZ = true};

// The workbook path: the directory, a "\" unless the directory is empty or
// ends in "\" or ":", and the bare name. An existing file's path comes back
// unchanged.
std::string JoinPath(const std::string& Dir, const std::string& Name)
{
  if (Dir.empty() || Dir.back() == '\\' || Dir.back() == ':')
    return Dir + Name;
  return Dir + "\\" + Name;
}

std::string LinkedFile(const std::string& RootKey, int Slot)
{
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  return ReadSlotValue(reg, RootKey, Slot, FileNameValue);
}
}

TFormZembrio::TFormZembrio(TComponent* AOwner) : TForm(AOwner)
{
  TConsoleControls::operator=(PlaceConsole(this, ConsoleLayout,
                                           {.PlaceButtons = [this](TToolBar* Bar) { PlaceSet(Bar); },
                                            .OnHideShowClick = [this](TObject* Sender) { SB0Click(Sender); },
                                            .OnSlotClick = [this](TObject* Sender) { BBAClick(Sender); }}));
  Find<TBitBtn>("BBZ")->OnEnter = [this](TObject* Sender) { BBZEnter(Sender); };
  ToolBar1->SetTabOrder(0);
  ToolBar3->SetTabOrder(2);

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

void TFormZembrio::PlaceSet(TToolBar* Bar)
{
  SBSet = Place<TSpeedButton>(this, Bar, "SBSet", 0, 2, 32, 22);
  SBSet->SetCaption("Set");
  SetFont(SBSet, "Times New Roman", 16, clWindowText, true);
  SBSet->OnClick = [this](TObject* Sender) { SBSetClick(Sender); };
}

void TFormZembrio::ShowSettings()
{
  std::unique_ptr<TFormLinkFile> settings(NewForm<TFormLinkFile>(this));
  settings->ShowModal();
}

void TFormZembrio::FormCreate(TObject*)
{
  FRootKey = WorkbookConsoleRootKey;
  FWindowPrefix = "TFormExcel";

  LoadSlotTitles(this, FRootKey, [this] { ShowSettings(); });
  // An error of the first-start settings window ends the handler above: then
  // the indicators keep their design glyph.
  SetIndicatorGlyphs(ToolBar2, ImageList0, IdleGlyph);
}

void TFormZembrio::FormKeyDown(TObject*, Word& Key, TShiftState Shift)
{
  // Only Ctrl is looked at; the key goes on to the focused control unchanged.
  if (Shift.Contains(ssCtrl) && Key == VK_F10)
    ShowSettings();
}

void TFormZembrio::SB0Click(TObject*)
{
  // The host area follows by its alignment; the docked windows keep their places.
  ToggleSlotGroup(*this);
}

void TFormZembrio::SBSetClick(TObject*) { TileWindows(GBSplitter->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr); }

void TFormZembrio::BBAClick(TObject* Sender)
{
  const int slot = SenderTag(Sender);
  const std::string linked = LinkedFile(FRootKey, slot);

  std::string dir;
  std::string name = linked;
  if (FileExists(linked)) {
    dir = ExtractFileDir(linked);
    name = ExtractFileName(linked);
  }
  const std::string path = JoinPath(dir, name);
  if (!FileExists(path)) {
    ShowMessage(path + " not exists !");
    return;
  }
  const std::string title = WorkbookTitlePrefix + name;
  if (FindWindowA(nullptr, title.c_str()))
    return;

  // Lit before the launch, whatever its outcome; nothing turns it back.
  ImageList0->GetBitmap(OpenGlyph, Find<TSpeedButton>("SB" + SlotLetterText(slot))->Glyph());
  ShellExecuteA(Handle(), "open", name.c_str(), nullptr, dir.c_str(), SW_HIDE);
  // A window that is not there yet stays where the program puts it.
  ::SetParent(FindWindowA(nullptr, title.c_str()), GBSplitter->Handle());
  SBSetClick(this);
}

void TFormZembrio::BBZEnter(TObject*)
{
  const std::string name = FWindowPrefix + "Z";
  if (auto* blank = Find<TControl>(name)) {
    blank->Show();
    return;
  }
  // A plain form of its own name, hidden, without handlers, not docked.
  NewForm<TForm>(this)->SetName(name);

  const std::string linked = LinkedFile(FRootKey, SlotCount);
  if (FileExists(linked))
    ShellExecuteA(Handle(), "open", linked.c_str(), nullptr, nullptr, SW_HIDE);
  const HWND samples = FindWindowA(nullptr, SamplesTitle);
  ::SetParent(samples, GBSplitter->Handle());
  ShowWindow(samples, SW_SHOWMAXIMIZED);
}

}
