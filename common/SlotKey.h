#pragma once

#include <string>

#include "platform/registry/TRegistry.h"

// The slot keys of both consoles: one key per slot letter A to Z under a root
// key of each program's own, directly under HKEY_CURRENT_USER.

inline constexpr const char* JobConsoleRootKey = "Brelno";
inline constexpr const char* WorkbookConsoleRootKey = "Palvinar";
inline constexpr int SlotCount = 26;
// The two values of a slot key: the slot's title and its linked file's name.
inline constexpr const char* TitleValue = "Title";
inline constexpr const char* FileNameValue = "FileName";

// 'A' for slot 1 to 'Z' for slot 26.
char SlotLetter(int Slot);
// The slot letter as a text ("A" for slot 1), for the names that end in it.
std::string SlotLetterText(int Slot);
// The root key name, a backslash and the slot letter ("Brelno\A"), without a
// leading backslash: opened with no key open, it is taken from HKEY_CURRENT_USER.
std::string SlotKeyPath(const std::string& RootName, int Slot);

// The first start: the root key is missing. Only the root key is tested, on a
// registry object of its own.
bool IsFirstStart(const std::string& RootName);

// Makes sure of the slot key before its values are read or written: opens the
// root key with full access, creating it when missing; creates the slot key
// under it when missing (raises "Failed to create key %s" with the slot letter
// when it cannot be created); opens the slot key with full access. Afterwards
// the slot key is the open key; the caller reads or writes its values and then
// calls CloseKey.
//
// Only the slot key is ever acted on, also when an opening is refused:
// - a root key that refuses full access is opened for reading instead, so that
//   the slot key is still created and opened under it, never under
//   HKEY_CURRENT_USER;
// - a slot key that refuses full access is opened for reading, so that its
//   values still read and every write raises "Failed to set data for '%s'";
//   when it cannot be opened at all, no key is open afterwards, never the root.
void MakeSureOfSlotKey(TRegistry& Reg, const std::string& RootName, int Slot);

// One value of a slot, read as the consoles read it: the slot key opened for
// reading from HKEY_CURRENT_USER, the value read, the key closed again (also
// when the read raises). A missing slot key or value reads as the empty text.
std::string ReadSlotValue(TRegistry& Reg, const std::string& RootName, int Slot, const std::string& Name);

// Writes a slot as a settings window does when it closes: the slot key opened
// with full access from HKEY_CURRENT_USER without creating it, "Title" and then
// "FileName" written, the key closed again (also when a write raises). A slot
// key that cannot be opened raises "Failed to set data for 'Title'".
void WriteSlot(TRegistry& Reg, const std::string& RootName, int Slot, const std::string& Title,
               const std::string& FileName);

// Save Key: the root key, named from HKEY_CURRENT_USER, with all its slot keys
// and values, into FileName in the registry's own key-save format. Refused
// without the backup privilege or onto an existing file; the outcome is not
// reported.
void SaveRootKey(const std::string& RootName, const std::string& FileName);
