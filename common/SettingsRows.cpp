#include "common/SettingsRows.h"

#include <memory>

#include "common/GetPath.h"
#include "common/SlotKey.h"
#include "platform/vcl/Application.h"

namespace {

void SetMemoHeight(TObject* Sender, int Height)
{
  auto* memo = dynamic_cast<TMemo*>(Sender);
  memo->SetHeight(Height);
  memo->BringToFront();
}
}

int TSettingsRows::RowTop(int Slot) { return Slot < SlotCount ? 19 + 22 * (Slot - 1) : 570; }

int TSettingsRows::LabelTop(int Slot) { return RowTop(Slot) + (Slot <= 9 ? 1 : Slot <= 17 ? 2 : 3); }

TSettingsRows::TSettingsRows(TForm* Window, std::string EditPrefix)
    : FWindow(Window), FEditPrefix(std::move(EditPrefix))
{
}

TMemo* TSettingsRows::Memo(int Slot) const { return FWindow->Find<TMemo>("Memo" + SlotLetterText(Slot)); }

TEdit* TSettingsRows::Edit(int Slot) const { return FWindow->Find<TEdit>(FEditPrefix + SlotLetterText(Slot)); }

void TSettingsRows::DisableAll()
{
  for (int n = 1; n <= SlotCount; ++n) {
    Memo(n)->SetEnabled(false);
    Edit(n)->SetEnabled(false);
  }
}

void TSettingsRows::Load(TRegistry& Reg, const std::string& RootKey, int Slot)
{
  MakeSureOfSlotKey(Reg, RootKey, Slot);
  Memo(Slot)->SetText(Reg.ReadString(TitleValue));
  Memo(Slot)->SetEnabled(true);
  Edit(Slot)->SetText(Reg.ReadString(FileNameValue));
  Edit(Slot)->SetEnabled(true);
  Reg.CloseKey();
}

void TSettingsRows::WriteEmpty(TRegistry& Reg, const std::string& RootKey, int Slot)
{
  MakeSureOfSlotKey(Reg, RootKey, Slot);
  Reg.WriteString(TitleValue, "");
  Memo(Slot)->SetEnabled(true);
  Reg.WriteString(FileNameValue, "");
  Edit(Slot)->SetEnabled(true);
  Reg.CloseKey();
}

void TSettingsRows::Save(const std::string& RootKey)
{
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    for (int n = 1; n <= SlotCount; ++n) {
      TMemo* memo = Memo(n);
      TEdit* edit = Edit(n);
      if (memo->Enabled() && edit->Enabled())
        WriteSlot(reg, RootKey, n, memo->Text(), edit->Text());
      else if (memo->Enabled()) {
        reg.CloseKey();
        reg.OpenKey(SlotKeyPath(RootKey, n), false);
        reg.WriteString(TitleValue, memo->Text());
        reg.CloseKey();
      }
    }
  } catch (...) {
    if (!FSaveFailed) {
      FSaveFailed = true;
      throw;
    }
    Application->HandleException(FWindow);
  }
}

void TSettingsRows::ChooseFileName(int Slot)
{
  std::string path;
  {
    // Freed however ShowModal ends.
    std::unique_ptr<TFormGetPath> picker(NewForm<TFormGetPath>(FWindow));
    picker->SetCaption(Edit(Slot)->Text());
    picker->ShowModal();
    path = picker->Caption();
  }
  if (!path.empty())
    Edit(Slot)->SetText(path);
}

void TSettingsRows::GrowMemo(TObject* Sender) { SetMemoHeight(Sender, MemoFocusedHeight); }

void TSettingsRows::ShrinkMemo(TObject* Sender) { SetMemoHeight(Sender, MemoHeight); }
