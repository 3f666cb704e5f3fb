#include "workbook_console/LinkFile.h"

#include <memory>

#include "common/GetPath.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/SpeedButton.h"

namespace ravulen {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
constexpr int MemoHeight = 24;
constexpr int MemoFocusedHeight = 100;
constexpr const char* SaveKeyFile = "C:\\Ostrakel.txt";

// The letters' labels are as wide as their letter, A to Z.
constexpr int LabelWidths[SlotCount] = {11, 11, 11, 12, 10, 9,  12, 12, 6,  8,  12, 10, 16,
                                        12, 12, 9,  12, 12, 9,  10, 11, 11, 15, 11, 10, 9};

// Rows follow each other every 22 pixels; the last one sits a pixel lower.
int RowTop(int Slot) { return Slot < SlotCount ? 19 + 22 * (Slot - 1) : 570; }
// The letters sit 1 pixel below their row in A to I, 2 in J to Q, 3 in R to Z.
int LabelTop(int Slot) { return RowTop(Slot) + (Slot <= 9 ? 1 : Slot <= 17 ? 2 : 3); }

std::string Letter(int Slot) { return std::string(1, SlotLetter(Slot)); }

void SetFont(TControl* control, int height, TColor color, bool bold)
{
  TFont* font = control->Font();
  font->SetName("Times New Roman");
  font->SetHeight(height);
  font->SetColor(color);
  font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
}

template <class T>
T* Place(TForm* form, const std::string& name, int left, int top, int width, int height)
{
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* PlaceLabel(TForm* form, const std::string& name, const std::string& caption, int left, int top, int width,
                   TColor color)
{
  auto* label = new TLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetBounds(left, top, width, 19);
  label->SetCaption(caption);
  SetFont(label, -16, color, true);
  return label;
}
}

TFormLinkFile::TFormLinkFile(TComponent* AOwner) : TForm(AOwner)
{
  SetName("FormLinkFile");
  SetCaption("FormLinkFile");
  SetBounds(0, 0, 800, 630);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);

  LabelCode = PlaceLabel(this, "LabelCode", "Code", 25, 0, 35, clWindowText);
  LabelTitle = PlaceLabel(this, "LabelTitle", "Title", 226, 0, 31, clWindowText);
  LabelLink = PlaceLabel(this, "LabelLink", "Link File Name", 518, 0, 104, clWindowText);

  BBClose = Place<TBitBtn>(this, "BBClose", 733, 4, 55, 25);
  BBClose->SetKind(bkClose);
  BBClose->SetMargin(0);
  BBClose->SetTabOrder(0);

  TBitmap folders;
  folders.LoadFromXpm(glyphs::FolderTree);
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string letter = Letter(n);
    PlaceLabel(this, "Label" + letter, letter, 39, LabelTop(n), LabelWidths[n - 1], clNavy);

    auto* memo = Place<TMemo>(this, "Memo" + letter, 71, RowTop(n), 321, MemoHeight);
    SetFont(memo, -16, clWindowText, false);
    memo->SetTabOrder(2 * n - 1);
    memo->OnEnter = [this](TObject* Sender) { MemoAEnter(Sender); };
    memo->OnExit = [this](TObject* Sender) { MemoAExit(Sender); };

    auto* edit = Place<TEdit>(this, "Edit" + letter, 406, RowTop(n), 297, 23);
    SetFont(edit, -13, clWindowText, false);
    edit->SetTabOrder(2 * n);

    auto* picker = Place<TSpeedButton>(this, "SB" + letter, 702, RowTop(n), 23, 22);
    picker->SetTag(n);
    picker->SetGlyph(folders);
    picker->OnClick = [this](TObject* Sender) { SBAClick(Sender); };
  }

  Button1 = Place<TButton>(this, "Button1", 736, 56, 50, 25);
  Button1->SetCaption("Save Key");
  Button1->SetTabOrder(2 * SlotCount + 1);
  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormLinkFile::FormCreate(TObject*)
{
  FRootKey = WorkbookConsoleRootKey;
  // Each row's controls are enabled as their values are loaded, so that a
  // load that stops at an error leaves the rest visibly out of use.
  for (int n = 1; n <= SlotCount; ++n) {
    Find<TMemo>("Memo" + Letter(n))->SetEnabled(false);
    Find<TEdit>("Edit" + Letter(n))->SetEnabled(false);
  }

  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  const bool firstStart = !reg.KeyExists(FRootKey);
  for (int n = 1; n <= SlotCount; ++n) {
    auto* memo = Find<TMemo>("Memo" + Letter(n));
    auto* edit = Find<TEdit>("Edit" + Letter(n));
    MakeSureOfSlotKey(reg, FRootKey, n);
    // At the first start the empty rows are what the slot keys now hold.
    if (firstStart)
      reg.WriteString("Title", "");
    else
      memo->SetText(reg.ReadString("Title"));
    FLoaded[n].Title = true;
    memo->SetEnabled(true);
    if (firstStart)
      reg.WriteString("FileName", "");
    else
      edit->SetText(reg.ReadString("FileName"));
    FLoaded[n].FileName = true;
    edit->SetEnabled(true);
    reg.CloseKey();
  }
}

void TFormLinkFile::FormClose(TObject*, TCloseAction&)
{
  FRootKey = WorkbookConsoleRootKey;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    for (int n = 1; n <= SlotCount; ++n) {
      const std::string title = Find<TMemo>("Memo" + Letter(n))->Text();
      if (FLoaded[n].FileName)
        WriteSlot(reg, FRootKey, n, title, Find<TEdit>("Edit" + Letter(n))->Text());
      else if (FLoaded[n].Title) {
        reg.OpenKey(SlotKeyPath(FRootKey, n), false);
        reg.WriteString("Title", title);
        reg.CloseKey();
      }
    }
  } catch (...) {
    // The first failure keeps the window open with its message; a further
    // close saves again and closes whatever the outcome.
    if (!FSaveFailed) {
      FSaveFailed = true;
      throw;
    }
    Application->HandleException(this);
  }
}

// The path picker fills the row's file-name edit; the slot key is written
// only when this window closes. The picker is freed however ShowModal ends,
// and an empty result leaves the edit as it was.
void TFormLinkFile::SBAClick(TObject* Sender)
{
  const std::string editName = "Edit" + Letter(dynamic_cast<TComponent*>(Sender)->Tag());
  std::string path;
  {
    std::unique_ptr<TFormGetPath> picker(NewForm<TFormGetPath>(this));
    picker->SetCaption(Find<TEdit>(editName)->Text());
    picker->ShowModal();
    path = picker->Caption();
  }
  if (!path.empty())
    Find<TEdit>(editName)->SetText(path);
}

void TFormLinkFile::MemoAEnter(TObject* Sender)
{
  // Grows downward over the rows below it.
  auto* memo = dynamic_cast<TMemo*>(Sender);
  memo->SetHeight(MemoFocusedHeight);
  memo->BringToFront();
}

void TFormLinkFile::MemoAExit(TObject* Sender)
{
  auto* memo = dynamic_cast<TMemo*>(Sender);
  memo->SetHeight(MemoHeight);
  memo->BringToFront();
}

void TFormLinkFile::Button1Click(TObject*)
{
  TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.OpenKeyReadOnly(FRootKey);
  // The root key itself, taken from HKEY_CURRENT_USER. Refused without the
  // backup privilege or onto an existing file; the outcome is not reported.
  reg.SaveKey("\\" + FRootKey, SaveKeyFile);
}

}
