#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/rtl/Object.h"

// A registry object: reads and writes the keys of the current user through
// one open key at a time.
//
// A path without a leading backslash is taken from the open key, or from the
// root when no key is open; a path with a leading backslash is always taken
// from the root. Names compare without regard to case.
//
// Refusals show as the operations' results (false, or an empty text);
// "Failed to create key %s", "Failed to set data for '%s'" and "Invalid data
// type for '%s'" are raised as Exception. A failure of the store itself (a
// file that is no store, a store locked too long by another process) raises
// Exception with the store's own message.
class TRegistry : public TObject {
public:
  // Root HKEY_CURRENT_USER, no key open, full access unless another is given.
  TRegistry();
  explicit TRegistry(std::uint32_t Access);
  ~TRegistry() override;

  HKEY RootKey() const { return FRootKey; }
  // HKEY_CURRENT_USER is the only root there is; setting it closes the open key.
  void SetRootKey(HKEY Value);
  std::uint32_t Access() const { return FAccess; }
  bool HasCurrentKey() const { return FCurrent.has_value(); }

  // True when the key can be opened for reading; opens nothing.
  bool KeyExists(const std::string& Key);
  // Opens the key with the object's access, creating it first when CanCreate
  // is set, and makes it the open key. False when that fails: the open key
  // stays what it was. A key marked read-only refuses a full-access opening.
  bool OpenKey(const std::string& Key, bool CanCreate);
  // Opens the key for reading only; false and no change when it is missing.
  bool OpenKeyReadOnly(const std::string& Key);
  // Creates the key, or leaves an existing one and its values as they are;
  // the open key stays what it was. Raises "Failed to create key %s".
  void CreateKey(const std::string& Key);
  bool ValueExists(const std::string& Name);
  // The text of a REG_SZ or REG_EXPAND_SZ value (not expanded) up to its
  // first NUL; the empty text for a missing value, a value without data or no
  // open key. Raises "Invalid data type for '%s'" for any other type with data.
  std::string ReadString(const std::string& Name);
  // Writes the text and a terminating NUL as a REG_SZ value, replacing a value
  // of that name of any type. Raises "Failed to set data for '%s'" with no key
  // open, through a read-only opening, or into a key deleted since it was opened.
  void WriteString(const std::string& Name, const std::string& Value);
  void CloseKey();
  // Saves the key with all keys and values under it into a new file, named as
  // a Windows path ("C:\Brelno"). Needs the backup privilege enabled
  // (BackupPrivilege.h); never replaces an existing file. False on any
  // failure; raises nothing.
  bool SaveKey(const std::string& Key, const std::string& FileName);

private:
  TRegKeyId Base(const std::string& Path) const;
  std::optional<TRegKeyId> Find(const std::string& Path);

  std::shared_ptr<TRegistryStore> FStore;
  std::uint32_t FAccess;
  HKEY FRootKey = HKEY_CURRENT_USER;
  std::optional<TRegKeyId> FCurrent;
  bool FCurrentWritable = false;
};
