/*
 * Registry objects open one current key of the shared default store, with access fixed at
 * construction. Paths start at that key, or at the root when none is open or the path begins with
 * '\'. Value reads and writes go to the current key, and writes need a key opened writable, which
 * takes KEY_SET_VALUE access.
 */
#include "platform/registry/TRegistry.h"

#include <cassert>

#include "platform/registry/BackupPrivilege.h"
#include "platform/rtl/Drives.h"
#include "platform/rtl/Exception.h"

namespace {
// The right to write values, held by full access and not by read access.
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
}

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(std::uint32_t Access) : FStore(TRegistryStore::Default()), FAccess(Access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value)
{
  assert(Value == HKEY_CURRENT_USER && "the registry holds the keys of the current user only");
  CloseKey();
  FRootKey = Value;
}

// Example: with key 5 open, "a\b" starts at 5 and "\a" at the root, since the store skips the
// empty part before the leading '\'.
TRegKeyId TRegistry::Base(const std::string& Path) const
{
  if (!FCurrent || (!Path.empty() && Path.front() == '\\'))
    return FStore->Root();
  return *FCurrent;
}

std::optional<TRegKeyId> TRegistry::Find(const std::string& Path) { return FStore->FindKey(Base(Path), Path); }

bool TRegistry::KeyExists(const std::string& Key) { return Find(Key).has_value(); }

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
  const bool writable = (FAccess & KEY_SET_VALUE) != 0;
  const TRegKeyId base = Base(Key);
  std::optional<TRegKeyId> key =
      CanCreate ? FStore->CreateKey(base, Key, base == FStore->Root() || FCurrentWritable) : FStore->FindKey(base, Key);
  // A writable open refuses a key marked read-only, even one that already existed; read access
  // ignores the mark.
  if (!key || (writable && FStore->ReadOnly(*key)))
    return false;
  FCurrent = key;
  FCurrentWritable = writable;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key)
{
  std::optional<TRegKeyId> key = Find(Key);
  if (!key)
    return false;
  FCurrent = key;
  FCurrentWritable = false;
  return true;
}

void TRegistry::CreateKey(const std::string& Key)
{
  const TRegKeyId base = Base(Key);
  if (!FStore->CreateKey(base, Key, base == FStore->Root() || FCurrentWritable))
    throw Exception(FormatMessage("Failed to create key %s", {Key}));
}

bool TRegistry::ValueExists(const std::string& Name)
{
  return FCurrent && FStore->ReadValue(*FCurrent, Name).has_value();
}

std::string TRegistry::ReadString(const std::string& Name)
{
  if (!FCurrent)
    return {};
  std::optional<TRegValue> value = FStore->ReadValue(*FCurrent, Name);
  if (!value || value->Data.empty())
    return {};
  if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)
    throw Exception(FormatMessage("Invalid data type for '%s'", {Name}));
  // The data is cut at its first NUL, which drops the terminator that WriteString adds.
  return value->Data.substr(0, value->Data.find('\0'));
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
  std::string data = Value;
  data.push_back('\0');
  if (!FCurrent || !FCurrentWritable || !FStore->WriteValue(*FCurrent, Name, REG_SZ, data))
    throw Exception(FormatMessage("Failed to set data for '%s'", {Name}));
}

void TRegistry::CloseKey()
{
  FCurrent.reset();
  FCurrentWritable = false;
}

bool TRegistry::SaveKey(const std::string& Key, const std::string& FileName)
{
  if (!BackupPrivilegeEnabled())
    return false;
  try {
    std::optional<TRegKeyId> key = Find(Key);
    return key && FStore->SaveKey(*key, ToHostPath(FileName));
  } catch (const std::exception&) {
    return false;
  }
}
