#include "workbook_console/LinkFile.h"

#include <memory>

#include "common/FormLayout.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/SpeedButton.h"

namespace ravulen {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
constexpr const char* SaveKeyFile = "C:\\Ostrakel.txt";

// The letters' labels are as wide as their letter, A to Z.
constexpr int LabelWidths[SlotCount] = {11, 11, 11, 12, 10, 9,  12, 12, 6,  8,  12, 10, 16,
                                        12, 12, 9,  12, 12, 9,  10, 11, 11, 15, 11, 10, 9};

TLabel* PlaceLabel(TForm* form, const std::string& name, const std::string& caption, int left, int top, int width,
                   TColor color)
{
  auto* label = Place<TLabel>(form, form, name, left, top, width, 19);
  label->SetAutoSize(false);
  label->SetCaption(caption);
  SetFont(label, "Times New Roman", 16, color, true);
  return label;
}
}

TFormLinkFile::TFormLinkFile(TComponent* AOwner) : TForm(AOwner), FRows(this, "Edit")
{
  SetName("FormLinkFile");
  SetCaption("FormLinkFile");
  SetBounds(0, 0, 800, 630);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  SetFont(this, "MS Sans Serif", 11, clWindowText, false);

  LabelCode = PlaceLabel(this, "LabelCode", "Code", 25, 0, 35, clWindowText);
  LabelTitle = PlaceLabel(this, "LabelTitle", "Title", 226, 0, 31, clWindowText);
  LabelLink = PlaceLabel(this, "LabelLink", "Link File Name", 518, 0, 104, clWindowText);

  BBClose = Place<TBitBtn>(this, this, "BBClose", 733, 4, 55, 25);
  BBClose->SetKind(bkClose);
  BBClose->SetMargin(0);
  BBClose->SetTabOrder(0);

  TBitmap folders;
  folders.LoadFromXpm(glyphs::FolderTree);
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string letter = SlotLetterText(n);
    const int top = TSettingsRows::RowTop(n);
    PlaceLabel(this, "Label" + letter, letter, 39, TSettingsRows::LabelTop(n), LabelWidths[n - 1], clNavy);

    auto* memo = Place<TMemo>(this, this, "Memo" + letter, 71, top, 321, TSettingsRows::MemoHeight);
    SetFont(memo, "Times New Roman", 16, clWindowText, false);
    memo->SetTabOrder(2 * n - 1);
    memo->OnEnter = [this](TObject* Sender) { MemoAEnter(Sender); };
    memo->OnExit = [this](TObject* Sender) { MemoAExit(Sender); };

    auto* edit = Place<TEdit>(this, this, "Edit" + letter, 406, top, 297, 23);
    SetFont(edit, "Times New Roman", 13, clWindowText, false);
    edit->SetTabOrder(2 * n);

    auto* picker = Place<TSpeedButton>(this, this, "SB" + letter, 702, top, 23, 22);
    picker->SetTag(n);
    picker->SetGlyph(folders);
    picker->OnClick = [this](TObject* Sender) { SBAClick(Sender); };
  }

  Button1 = Place<TButton>(this, this, "Button1", 736, 56, 50, 25);
  Button1->SetCaption("Save Key");
  Button1->SetTabOrder(2 * SlotCount + 1);
  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormLinkFile::FormCreate(TObject*)
{
  FRootKey = WorkbookConsoleRootKey;
  FRows.DisableAll();

  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  const bool firstStart = !reg.KeyExists(FRootKey);
  for (int n = 1; n <= SlotCount; ++n)
    if (firstStart)
      FRows.WriteEmpty(reg, FRootKey, n);
    else
      FRows.Load(reg, FRootKey, n);
}

void TFormLinkFile::FormClose(TObject*, TCloseAction&)
{
  FRootKey = WorkbookConsoleRootKey;
  FRows.Save(FRootKey);
}

void TFormLinkFile::SBAClick(TObject* Sender) { FRows.ChooseFileName(SenderTag(Sender)); }

void TFormLinkFile::MemoAEnter(TObject* Sender) { TSettingsRows::GrowMemo(Sender); }

void TFormLinkFile::MemoAExit(TObject* Sender) { TSettingsRows::ShrinkMemo(Sender); }

void TFormLinkFile::Button1Click(TObject*) { SaveRootKey(FRootKey, SaveKeyFile); }

}
