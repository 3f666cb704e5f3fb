#include "job_console/LinkFile.h"

#include <memory>

#include "common/FormLayout.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "job_console/LinkDetail.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/SpeedButton.h"

namespace quorvex {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
// The title memos of rows A to M sit a pixel higher than their row.
int MemoTop(int Slot) { return TSettingsRows::RowTop(Slot) - (Slot <= 13 ? 1 : 0); }

TLabel* Header(TForm* form, const std::string& name, const std::string& caption, int left)
{
  auto* label = Place<TLabel>(form, form, name, left, 0, 0, 19);
  label->SetCaption(caption);
  SetFont(label, "Times New Roman", 16, clWindowText, true);
  return label;
}

}

TFormLinkFile::TFormLinkFile(TComponent* AOwner) : TForm(AOwner), FRows(this, "ExeName")
{
  SetName("FormLinkFile");
  SetCaption("FormLinkFile");
  SetBounds(0, 0, 800, 630);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  SetFont(this, "MS Sans Serif", 11, clWindowText, false);

  LabelCode = Header(this, "LabelCode", "Code", 25);
  LabelTitle = Header(this, "LabelTitle", "Title", 133);
  LabelLink = Header(this, "LabelLink", "Link File Name", 518);

  BBClose = Place<TBitBtn>(this, this, "BBClose", 733, 4, 55, 25);
  BBClose->SetKind(bkClose);
  BBClose->SetMargin(0);
  Button1 = Place<TButton>(this, this, "Button1", 736, 56, 50, 25);
  Button1->SetCaption("Save Key");
  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

  TBitmap folders;
  folders.LoadFromXpm(glyphs::FolderTree);
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string letter = SlotLetterText(n);
    const int top = TSettingsRows::RowTop(n);
    auto* label = Place<TLabel>(this, this, "Label" + letter, 39, TSettingsRows::LabelTop(n), 0, 0);
    label->SetCaption(letter);
    SetFont(label, "Times New Roman", 16, clNavy, true);

    auto* memo = Place<TMemo>(this, this, "Memo" + letter, 65, MemoTop(n), 160, TSettingsRows::MemoHeight);
    memo->OnEnter = [this](TObject* Sender) { MemoAEnter(Sender); };
    memo->OnExit = [this](TObject* Sender) { MemoAExit(Sender); };

    auto* detail = Place<TSpeedButton>(this, this, "SB" + std::string(n < 10 ? "0" : "") + std::to_string(n), 225, top, 23, 22);
    detail->SetTag(n);
    detail->SetGlyph(folders);
    detail->OnClick = [this](TObject* Sender) { SB01Click(Sender); };

    Place<TEdit>(this, this, "ExeName" + letter, 406, top, 297, 23);

    auto* picker = Place<TSpeedButton>(this, this, "SB" + letter, 702, top, 23, 22);
    picker->SetTag(n);
    picker->SetGlyph(folders);
    picker->OnClick = [this](TObject* Sender) { SBAClick(Sender); };
  }

  // Tab order: BBClose, Button1, the file-name edits, then the title memos.
  BBClose->SetTabOrder(0);
  Button1->SetTabOrder(1);
  for (int n = 1; n <= SlotCount; ++n) {
    FRows.Edit(n)->SetTabOrder(1 + n);
    FRows.Memo(n)->SetTabOrder(1 + SlotCount + n);
  }

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormLinkFile::FormCreate(TObject*)
{
  FRootKey = JobConsoleRootKey;
  FRows.DisableAll();

  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.KeyExists(FRootKey))
    for (int n = 1; n <= SlotCount; ++n) {
      MakeSureOfSlotKey(reg, FRootKey, n);
      reg.WriteString(TitleValue, "Function " + SlotLetterText(n));
      reg.WriteString(FileNameValue, "");
      reg.CloseKey();
    }
  for (int n = 1; n <= SlotCount; ++n)
    FRows.Load(reg, FRootKey, n);
}

void TFormLinkFile::FormClose(TObject*, TCloseAction&) { FRows.Save(FRootKey); }

void TFormLinkFile::SBAClick(TObject* Sender) { FRows.ChooseFileName(SenderTag(Sender)); }

void TFormLinkFile::MemoAEnter(TObject* Sender) { TSettingsRows::GrowMemo(Sender); }

void TFormLinkFile::MemoAExit(TObject* Sender) { TSettingsRows::ShrinkMemo(Sender); }

void TFormLinkFile::Button1Click(TObject*) { SaveRootKey(FRootKey, "C:\\" + FRootKey); }

void TFormLinkFile::SB01Click(TObject* Sender)
{
  // The detail window edits the row's 18 detail values; it goes however its
  // modal run ends.
  std::unique_ptr<TFormLinkDetail> detail(NewForm<TFormLinkDetail>(this));
  detail->SetCaption(SlotKeyPath(FRootKey, SenderTag(Sender)));
  detail->ShowModal();
}

}
