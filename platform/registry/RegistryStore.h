#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using TRegKeyId = std::int64_t;

struct TRegValue {
  std::string Name;
  std::uint32_t Type = 0;
  // The value's bytes as written; empty for a value without data.
  std::string Data;
};

// The registry of the current user, kept in one SQLite database. Keys form a
// tree under one root (HKEY_CURRENT_USER); key and value names keep their
// letter case and compare without regard to it. Keys are addressed by id, so
// that a key that is deleted while someone holds its id stays deleted: ids are
// never reused. Paths are key names joined by '\' and taken from a base key;
// empty parts are skipped, so "" names the base itself.
//
// Every change is a transaction of its own. Several processes may use one
// store at once: a writer waits up to the busy timeout for another's write to
// finish, then fails with a message that says so.
//
// Failures of the store itself (not a database, locked, disk full) raise
// Exception naming the file; refusals that the registry knows (a missing key,
// a read-only mark, a store that cannot be written) are results.
class TRegistryStore {
public:
  // Opens the store, making the file and its folder when missing. A store
  // whose file or folder cannot be written is opened for reading only: every
  // change to it is refused. A file that is not a store (not a database, or a
  // database of another kind) raises Exception: it is never replaced by a new
  // store. An existing store opens while another process writes it; processes
  // opening a missing store at once make it once, each waiting up to the busy
  // timeout for the others.
  explicit TRegistryStore(const std::filesystem::path& FileName);
  ~TRegistryStore();
  TRegistryStore(const TRegistryStore&) = delete;
  TRegistryStore& operator=(const TRegistryStore&) = delete;

  // $XDG_DATA_HOME/slot-consoles/registry.sqlite3 (default ~/.local/share).
  static std::filesystem::path DefaultFileName();
  // The store at DefaultFileName(), shared by every registry object of the
  // process. Opened on first use, and again when the file name changes (a
  // test pointing XDG_DATA_HOME elsewhere); registry objects already made keep
  // the store they opened. Like every SQLite connection it must not be used
  // across fork(): a child process execs a program of its own.
  static std::shared_ptr<TRegistryStore> Default();

  const std::filesystem::path& FileName() const { return FFileName; }
  int BusyTimeout() const { return FBusyTimeout; }
  void SetBusyTimeout(int Milliseconds);

  TRegKeyId Root() const { return FRoot; }
  bool KeyAlive(TRegKeyId Key);
  std::optional<TRegKeyId> FindKey(TRegKeyId Base, std::string_view Path);
  // Creates the keys of Path that are missing and gives the last one. Refused
  // (nullopt) when Base is gone, when a new key would go under a key marked
  // read-only, or when a new key would go directly under Base and
  // BaseWritable is false (Base opened for reading only). Existing keys are
  // only passed through, whatever their marks; when all exist, nothing is
  // written, so another process's write does not hold the lookup up.
  std::optional<TRegKeyId> CreateKey(TRegKeyId Base, std::string_view Path, bool BaseWritable);
  // Deletes the key with every key and value under it; false when it is
  // missing. The root cannot be deleted.
  bool DeleteKey(TRegKeyId Key);
  bool ReadOnly(TRegKeyId Key);
  // Sets or clears the "read only for this user" mark; false when the key is gone.
  bool SetReadOnly(TRegKeyId Key, bool ReadOnly);
  std::string KeyName(TRegKeyId Key);
  std::vector<std::string> SubKeys(TRegKeyId Key);

  std::optional<TRegValue> ReadValue(TRegKeyId Key, std::string_view Name);
  std::vector<TRegValue> Values(TRegKeyId Key);
  // Writes a value of any type, replacing one of that name; the name keeps
  // the case it was first written with. False when the key is gone.
  bool WriteValue(TRegKeyId Key, std::string_view Name, std::uint32_t Type, std::string_view Data);
  bool DeleteValue(TRegKeyId Key, std::string_view Name);

  // Saves the key, with all keys and values under it, as a store file of its
  // own whose root is that key. The file is created exclusively: an existing
  // file, or a symbolic link, is never written through. False when the file
  // cannot be created; a failure after that removes the file again and raises.
  bool SaveKey(TRegKeyId Key, const std::filesystem::path& HostFileName);

private:
  class TStatement;
  class TTransaction;

  sqlite3_stmt* Prepare(const char* Sql);
  [[noreturn]] void Fail(int Code);
  void Check(int Code);
  void Exec(const char* Sql);
  void Connect(const std::string& Name, int Flags);
  void Disconnect();
  void OpenSchema();
  void CheckSchema();
  // Looks at the schema in a read transaction, or in a write transaction
  // that makes it in an empty file (Make). False when the file is empty and
  // Make is not set.
  bool ReadSchema(bool Make);
  std::optional<TRegKeyId> Child(TRegKeyId Parent, std::string_view Name);
  std::optional<TRegKeyId> Walk(TRegKeyId Base, std::string_view Path);

  std::filesystem::path FFileName;
  sqlite3* FDb = nullptr;
  int FBusyTimeout;
  bool FReadOnlyStore = false;
  TRegKeyId FRoot = 0;
  std::map<const char*, sqlite3_stmt*> FStatements;
};
