#include "common/SlotKey.h"

#include <cassert>

#include "platform/rtl/Exception.h"
#include "platform/rtl/ScopeGuard.h"

char SlotLetter(int Slot)
{
  assert(Slot >= 1 && Slot <= SlotCount && "slots are numbered 1 to 26");
  return char(Slot + 64);
}

std::string SlotLetterText(int Slot) { return std::string(1, SlotLetter(Slot)); }

std::string SlotKeyPath(const std::string& RootName, int Slot) { return RootName + "\\" + SlotLetter(Slot); }

bool IsFirstStart(const std::string& RootName)
{
  TRegistry reg(KEY_READ);
  return !reg.KeyExists(RootName);
}

void MakeSureOfSlotKey(TRegistry& Reg, const std::string& RootName, int Slot)
{
  const std::string letter(1, SlotLetter(Slot));
  // The root key must be taken from HKEY_CURRENT_USER.
  Reg.CloseKey();
  if (!Reg.OpenKey(RootName, true) && !Reg.OpenKeyReadOnly(RootName)) {
    // Nothing is open: a relative CreateKey would make the slot letter
    // directly under HKEY_CURRENT_USER.
    throw Exception(FormatMessage("Failed to create key %s", {letter}));
  }
  Reg.CreateKey(letter);
  // A refused opening leaves the root key open; it must not stay the open key.
  if (!Reg.OpenKey(letter, false) && !Reg.OpenKeyReadOnly(letter))
    Reg.CloseKey();
}

std::string ReadSlotValue(TRegistry& Reg, const std::string& RootName, int Slot, const std::string& Name)
{
  Reg.CloseKey();
  TScopeGuard closeKey([&Reg] { Reg.CloseKey(); });
  Reg.OpenKeyReadOnly(SlotKeyPath(RootName, Slot));
  return Reg.ReadString(Name);
}

void WriteSlot(TRegistry& Reg, const std::string& RootName, int Slot, const std::string& Title,
               const std::string& FileName)
{
  Reg.CloseKey();
  TScopeGuard closeKey([&Reg] { Reg.CloseKey(); });
  Reg.OpenKey(SlotKeyPath(RootName, Slot), false);
  Reg.WriteString(TitleValue, Title);
  Reg.WriteString(FileNameValue, FileName);
}

void SaveRootKey(const std::string& RootName, const std::string& FileName)
{
  TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.OpenKeyReadOnly(RootName);
  reg.SaveKey("\\" + RootName, FileName);
}
