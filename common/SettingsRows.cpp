/*
 * Builds and runs the slot settings window that both programs share. PlaceSettings creates the
 * headers and the two buttons. For every slot it adds a letter label, a title memo, an optional
 * detail button, a file-name edit and a picker button; Memo and Edit later find these by name.
 * FormCreate creates any missing keys and loads each row from its slot key under
 * HKEY_CURRENT_USER, and FormClose writes the enabled rows back. Each row control's enabled state
 * carries, from load to save, whether its value was read.
 */
#include "common/SettingsRows.h"

#include <memory>

#include "common/FormLayout.h"
#include "common/GetPath.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "platform/rtl/Component.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SpeedButton.h"

namespace {

// Used both to grow and to shrink. Bringing the memo to the front keeps a grown memo drawn over
// the controls of the rows below.
void SetMemoHeight(TObject* Sender, int Height)
{
  auto* memo = dynamic_cast<TMemo*>(Sender);
  memo->SetHeight(Height);
  memo->BringToFront();
}

// A label in bold Times New Roman; Width 0 sizes it to its caption.
TLabel* PlaceLabel(TForm* Window, const std::string& Name, const std::string& Caption, int Left, int Top, int Width,
                   TColor Color)
{
  // Every label is 19 high. A nonzero Width turns autosizing off so that the given width is kept.
  auto* label = Place<TLabel>(Window, Window, Name, Left, Top, Width, 19);
  if (Width != 0)
    label->SetAutoSize(false);
  label->SetCaption(Caption);
  SetFont(label, "Times New Roman", 16, Color, true);
  return label;
}

void SetRowFont(TControl* Control, int Pixels)
{
  // 0 leaves the control with the font it has from the window.
  if (Pixels != 0)
    SetFont(Control, "Times New Roman", Pixels, clWindowText, false);
}

// Two-digit numbers keep these apart from the picker buttons, which are named by letter: slot 5
// gives SB05 and slot 12 gives SB12, while slot 5's picker is SBE.
std::string DetailButtonName(int Slot) { return "SB" + std::string(Slot < 10 ? "0" : "") + std::to_string(Slot); }
}

// Slot 1 gives 19 and slot 25 gives 19 + 22 * 24 = 547. Slot 26 is fixed at 570 instead of the
// pattern's 569.
int TSlotSettings::RowTop(int Slot) { return Slot < SlotCount ? 19 + 22 * (Slot - 1) : 570; }

int TSlotSettings::LabelTop(int Slot) { return RowTop(Slot) + (Slot <= 9 ? 1 : Slot <= 17 ? 2 : 3); }

TSlotSettings::TSlotSettings(TForm* Window, const TRowDesign& Design) : FWindow(Window), FDesign(Design) {}

// Relies on PlaceSettings having created the row under this exact name.
TMemo* TSlotSettings::Memo(int Slot) const { return FWindow->Find<TMemo>("Memo" + SlotLetterText(Slot)); }

TEdit* TSlotSettings::Edit(int Slot) const
{
  return FWindow->Find<TEdit>(FDesign.EditPrefix + SlotLetterText(Slot));
}

void TSlotSettings::PlaceSettings(const TNotifyEvent& OnButton1Click, const TNotifyEvent& OnDetailClick)
{
  TForm* w = FWindow;
  w->SetName("FormLinkFile");
  w->SetCaption("FormLinkFile");
  w->SetBounds(0, 0, 800, 630);
  w->SetPosition(poScreenCenter);
  w->SetColor(clBtnFace);
  SetFont(w, "MS Sans Serif", 11, clWindowText, false);

  // A header width of 0 sizes that header to its caption. A null LetterWidths does the same for
  // every letter label.
  const int* widths = FDesign.HeaderWidths;
  LabelCode = PlaceLabel(w, "LabelCode", "Code", 25, 0, widths[0], clWindowText);
  LabelTitle = PlaceLabel(w, "LabelTitle", "Title", FDesign.TitleHeaderLeft, 0, widths[1], clWindowText);
  LabelLink = PlaceLabel(w, "LabelLink", "Link File Name", 518, 0, widths[2], clWindowText);

  BBClose = Place<TBitBtn>(w, w, "BBClose", 733, 4, 55, 25);
  BBClose->SetKind(bkClose);
  BBClose->SetMargin(0);
  Button1 = Place<TButton>(w, w, "Button1", 736, 56, 50, 25);
  Button1->SetCaption("Save Key");
  Button1->OnClick = OnButton1Click;

  TBitmap folders;
  folders.LoadFromXpm(glyphs::FolderTree);
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string letter = SlotLetterText(n);
    const int top = RowTop(n);
    PlaceLabel(w, "Label" + letter, letter, 39, LabelTop(n), FDesign.LetterWidths ? FDesign.LetterWidths[n - 1] : 0,
               clNavy);

    // With UpperMemosRaised, rows A to M (slots 1 to 13) put their memo one pixel above the row:
    // row 5 is at 107, so its memo is at 106.
    const int memoTop = top - (FDesign.UpperMemosRaised && n <= 13 ? 1 : 0);
    auto* memo = Place<TMemo>(w, w, "Memo" + letter, FDesign.MemoLeft, memoTop, FDesign.MemoWidth, MemoHeight);
    SetRowFont(memo, FDesign.MemoFontPixels);
    memo->OnEnter = [this](TObject* Sender) { MemoAEnter(Sender); };
    memo->OnExit = [this](TObject* Sender) { MemoAExit(Sender); };

    if (FDesign.DetailButtons) {
      // Left 225 puts the detail button between the memo and the edit. Like the picker's, its Tag
      // is the slot number.
      auto* detail = Place<TSpeedButton>(w, w, DetailButtonName(n), 225, top, 23, 22);
      detail->SetTag(n);
      detail->SetGlyph(folders);
      detail->OnClick = OnDetailClick;
    }

    // Named by the design's prefix, since that name is all that Edit uses to find the control
    // again.
    SetRowFont(Place<TEdit>(w, w, FDesign.EditPrefix + letter, 406, top, 297, 23), FDesign.EditFontPixels);

    auto* picker = Place<TSpeedButton>(w, w, "SB" + letter, 702, top, 23, 22);
    picker->SetTag(n);
    picker->SetGlyph(folders);
    picker->OnClick = [this](TObject* Sender) { SBAClick(Sender); };
  }
  // Run only after every row exists, since it finds each memo and edit by name.
  SetTabOrders();

  w->OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  w->OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TSlotSettings::SetTabOrders()
{
  // Given in rising order, each control takes its place for good.
  int next = 0;
  BBClose->SetTabOrder(next++);
  // EditsThenMemos gives BBClose 0, Button1 1, edits A to Z 2 to 27 and memos 28 to 53. RowByRow
  // gives BBClose 0, memo A 1, edit A 2 and so on up to edit Z at 52, then Button1 53.
  if (FDesign.TabOrder == TRowTabOrder::EditsThenMemos) {
    Button1->SetTabOrder(next++);
    for (int n = 1; n <= SlotCount; ++n)
      Edit(n)->SetTabOrder(next++);
    for (int n = 1; n <= SlotCount; ++n)
      Memo(n)->SetTabOrder(next++);
  } else {
    for (int n = 1; n <= SlotCount; ++n) {
      Memo(n)->SetTabOrder(next++);
      Edit(n)->SetTabOrder(next++);
    }
    Button1->SetTabOrder(next);
  }
}

void TSlotSettings::DisableAll()
{
  for (int n = 1; n <= SlotCount; ++n) {
    Memo(n)->SetEnabled(false);
    Edit(n)->SetEnabled(false);
  }
}

void TSlotSettings::FormCreate(TObject*)
{
  // Both events take the root key from the design again before touching the registry.
  FRootKey = FDesign.RootKey;
  // Disabled first, so that a row whose load fails stays disabled and FormClose leaves its key
  // alone.
  DisableAll();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.KeyExists(FRootKey)) {
    // Here the new keys are not read back: the rows stay empty and enabled, matching what was
    // written.
    if (FDesign.FirstStart == TFirstStart::EmptyRowsWritten) {
      for (int n = 1; n <= SlotCount; ++n)
        WriteEmptyRow(reg, n);
      return;
    }
    // Each slot key gets the design's prefix followed by its letter as title, and an empty file
    // name; the loop below then shows them.
    for (int n = 1; n <= SlotCount; ++n) {
      MakeSureOfSlotKey(reg, FRootKey, n);
      reg.WriteString(TitleValue, FDesign.FirstStartTitlePrefix + SlotLetterText(n));
      reg.WriteString(FileNameValue, "");
      reg.CloseKey();
    }
  }
  // Also reached when the root key already exists. Rows are read in slot order until one fails.
  for (int n = 1; n <= SlotCount; ++n)
    LoadRow(reg, n);
}

void TSlotSettings::LoadRow(TRegistry& Reg, int Slot)
{
  // Creates the slot key if it is missing and leaves it open for the two reads.
  MakeSureOfSlotKey(Reg, FRootKey, Slot);
  Memo(Slot)->SetText(Reg.ReadString(TitleValue));
  Memo(Slot)->SetEnabled(true);
  Edit(Slot)->SetText(Reg.ReadString(FileNameValue));
  Edit(Slot)->SetEnabled(true);
  Reg.CloseKey();
}

void TSlotSettings::WriteEmptyRow(TRegistry& Reg, int Slot)
{
  MakeSureOfSlotKey(Reg, FRootKey, Slot);
  Reg.WriteString(TitleValue, "");
  Memo(Slot)->SetEnabled(true);
  Reg.WriteString(FileNameValue, "");
  Edit(Slot)->SetEnabled(true);
  Reg.CloseKey();
}

void TSlotSettings::FormClose(TObject*, TCloseAction&)
{
  FRootKey = FDesign.RootKey;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    for (int n = 1; n <= SlotCount; ++n) {
      TMemo* memo = Memo(n);
      TEdit* edit = Edit(n);
      if (memo->Enabled() && edit->Enabled())
        WriteSlot(reg, FRootKey, n, memo->Text(), edit->Text());
      else if (memo->Enabled()) {
        reg.CloseKey();
        // The earlier key is closed first, so that the slot path is opened from HKEY_CURRENT_USER
        // and not relative to a key left open.
        reg.OpenKey(SlotKeyPath(FRootKey, n), false);
        reg.WriteString(TitleValue, memo->Text());
        reg.CloseKey();
      }
    }
  } catch (...) {
    // FSaveFailed is set only here and never cleared. So only the window's first failed save is
    // rethrown; every later failure is reported and the close goes on.
    if (!FSaveFailed) {
      FSaveFailed = true;
      throw;
    }
    Application->HandleException(FWindow);
  }
}

void TSlotSettings::SBAClick(TObject* Sender)
{
  // The picker button's Tag, which PlaceSettings set to the slot number, selects the row.
  const int slot = SenderTag(Sender);
  std::string path;
  {
    // Freed however ShowModal ends.
    std::unique_ptr<TFormGetPath> picker(NewForm<TFormGetPath>(FWindow));
    // The edit's text goes in as the initial path; after ShowModal, the Caption holds the chosen
    // file or an empty text.
    picker->SetCaption(Edit(slot)->Text());
    picker->ShowModal();
    path = picker->Caption();
  }
  if (!path.empty())
    Edit(slot)->SetText(path);
}

// 100 pixels against the 22-pixel row step lets the focused memo cover the next four rows and part
// of a fifth.
void TSlotSettings::MemoAEnter(TObject* Sender) { SetMemoHeight(Sender, MemoFocusedHeight); }

void TSlotSettings::MemoAExit(TObject* Sender) { SetMemoHeight(Sender, MemoHeight); }
