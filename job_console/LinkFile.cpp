#include "job_console/LinkFile.h"

#include <memory>

#include "common/GetPath.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "job_console/LinkDetail.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/SpeedButton.h"

namespace quorvex {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
constexpr int MemoHeight = 24;
constexpr int MemoFocusedHeight = 100;

void SetHeaderFont(TControl* control, TColor color)
{
  TFont* font = control->Font();
  font->SetName("Times New Roman");
  font->SetHeight(-16);
  font->SetColor(color);
  font->SetStyle({fsBold});
}

// Top of the detail button, the file-name edit and the path picker button of
// a row; the last row sits a pixel lower than the pattern.
int RowTop(int Slot) { return Slot < SlotCount ? 19 + 22 * (Slot - 1) : 570; }
// The title memos of rows A to M sit a pixel higher than their row.
int MemoTop(int Slot) { return RowTop(Slot) - (Slot <= 13 ? 1 : 0); }
// The letters sit 1 pixel lower in rows A to I, 2 in J to Q, 3 in R to Z.
int LabelTop(int Slot) { return RowTop(Slot) + (Slot <= 9 ? 1 : Slot <= 17 ? 2 : 3); }

template <class T>
T* Place(TForm* form, const std::string& name, int left, int top, int width, int height)
{
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* Header(TForm* form, const std::string& name, const std::string& caption, int left)
{
  auto* label = Place<TLabel>(form, name, left, 0, 0, 19);
  label->SetCaption(caption);
  SetHeaderFont(label, clWindowText);
  return label;
}

std::string Letter(int Slot) { return std::string(1, SlotLetter(Slot)); }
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
  Font()->SetColor(clWindowText);

  LabelCode = Header(this, "LabelCode", "Code", 25);
  LabelTitle = Header(this, "LabelTitle", "Title", 133);
  LabelLink = Header(this, "LabelLink", "Link File Name", 518);

  BBClose = Place<TBitBtn>(this, "BBClose", 733, 4, 55, 25);
  BBClose->SetKind(bkClose);
  BBClose->SetMargin(0);
  Button1 = Place<TButton>(this, "Button1", 736, 56, 50, 25);
  Button1->SetCaption("Save Key");
  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

  TBitmap folders;
  folders.LoadFromXpm(glyphs::FolderTree);
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string letter = Letter(n);
    auto* label = Place<TLabel>(this, "Label" + letter, 39, LabelTop(n), 0, 0);
    label->SetCaption(letter);
    SetHeaderFont(label, clNavy);

    auto* memo = Place<TMemo>(this, "Memo" + letter, 65, MemoTop(n), 160, MemoHeight);
    memo->OnEnter = [this](TObject* Sender) { MemoAEnter(Sender); };
    memo->OnExit = [this](TObject* Sender) { MemoAExit(Sender); };

    auto* detail = Place<TSpeedButton>(this, "SB" + std::string(n < 10 ? "0" : "") + std::to_string(n), 225, RowTop(n), 23, 22);
    detail->SetTag(n);
    detail->SetGlyph(folders);
    detail->OnClick = [this](TObject* Sender) { SB01Click(Sender); };

    Place<TEdit>(this, "ExeName" + letter, 406, RowTop(n), 297, 23);

    auto* picker = Place<TSpeedButton>(this, "SB" + letter, 702, RowTop(n), 23, 22);
    picker->SetTag(n);
    picker->SetGlyph(folders);
    picker->OnClick = [this](TObject* Sender) { SBAClick(Sender); };
  }

  // Tab order: BBClose, Button1, the file-name edits, then the title memos.
  BBClose->SetTabOrder(0);
  Button1->SetTabOrder(1);
  for (int n = 1; n <= SlotCount; ++n) {
    Find<TEdit>("ExeName" + Letter(n))->SetTabOrder(1 + n);
    Find<TMemo>("Memo" + Letter(n))->SetTabOrder(1 + SlotCount + n);
  }

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormLinkFile::FormCreate(TObject*)
{
  FRootKey = JobConsoleRootKey;
  // Each row control is enabled once its value is loaded, so that a load
  // that stops at an error leaves the rest disabled and unsaved.
  for (int n = 1; n <= SlotCount; ++n) {
    Find<TMemo>("Memo" + Letter(n))->SetEnabled(false);
    Find<TEdit>("ExeName" + Letter(n))->SetEnabled(false);
  }

  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.KeyExists(FRootKey))
    for (int n = 1; n <= SlotCount; ++n) {
      MakeSureOfSlotKey(reg, FRootKey, n);
      reg.WriteString("Title", "Function " + Letter(n));
      reg.WriteString("FileName", "");
      reg.CloseKey();
    }
  for (int n = 1; n <= SlotCount; ++n) {
    auto* memo = Find<TMemo>("Memo" + Letter(n));
    auto* edit = Find<TEdit>("ExeName" + Letter(n));
    MakeSureOfSlotKey(reg, FRootKey, n);
    memo->SetText(reg.ReadString("Title"));
    memo->SetEnabled(true);
    edit->SetText(reg.ReadString("FileName"));
    edit->SetEnabled(true);
    reg.CloseKey();
  }
}

void TFormLinkFile::FormClose(TObject*, TCloseAction&)
{
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    for (int n = 1; n <= SlotCount; ++n) {
      auto* memo = Find<TMemo>("Memo" + Letter(n));
      auto* edit = Find<TEdit>("ExeName" + Letter(n));
      if (memo->Enabled() && edit->Enabled())
        WriteSlot(reg, FRootKey, n, memo->Text(), edit->Text());
      else if (memo->Enabled()) {
        // Its "FileName" could not be read: only the title is written back.
        reg.CloseKey();
        reg.OpenKey(SlotKeyPath(FRootKey, n), false);
        reg.WriteString("Title", memo->Text());
        reg.CloseKey();
      }
    }
  } catch (...) {
    // The first failure keeps the window open with the message; a further
    // close tries again and closes whatever the outcome.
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
  auto* edit = Find<TEdit>("ExeName" + Letter(dynamic_cast<TComponent*>(Sender)->Tag()));
  std::string path;
  {
    std::unique_ptr<TFormGetPath> picker(NewForm<TFormGetPath>(this));
    picker->SetCaption(edit->Text());
    picker->ShowModal();
    path = picker->Caption();
  }
  if (!path.empty())
    edit->SetText(path);
}

void TFormLinkFile::MemoAEnter(TObject* Sender)
{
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
  // Refused without the backup privilege, or onto an existing file; the
  // outcome is not reported.
  reg.SaveKey("\\" + FRootKey, "C:\\" + FRootKey);
}

void TFormLinkFile::SB01Click(TObject* Sender)
{
  // The detail window edits the row's 18 detail values; it goes however its
  // modal run ends.
  std::unique_ptr<TFormLinkDetail> detail(NewForm<TFormLinkDetail>(this));
  detail->SetCaption(SlotKeyPath(FRootKey, static_cast<TComponent*>(Sender)->Tag()));
  detail->ShowModal();
}

}
