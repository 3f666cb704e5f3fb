#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/rtl/Exception.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UserSettings.h"

namespace {

// "SLTR" marks a database as a registry store; user_version is the schema.
constexpr int StoreApplicationId = 0x534C5452;
constexpr int SchemaVersion = 1;
constexpr int DefaultBusyTimeout = 5000;

std::string Schema(const std::string& db)
{
  return "CREATE TABLE " + db + ".keys("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
         " name TEXT NOT NULL COLLATE NOCASE,"
         " read_only INTEGER NOT NULL DEFAULT 0,"
         " UNIQUE(parent, name));"
         "CREATE TABLE " + db + ".\"values\"("
         "key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
         " name TEXT NOT NULL COLLATE NOCASE,"
         " type INTEGER NOT NULL,"
         " data BLOB NOT NULL,"
         " PRIMARY KEY(key, name)) WITHOUT ROWID;"
         "PRAGMA " + db + ".application_id = " + std::to_string(StoreApplicationId) + ";"
         "PRAGMA " + db + ".user_version = " + std::to_string(SchemaVersion) + ";";
}

std::vector<std::string_view> SplitPath(std::string_view path)
{
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos)
      end = path.size();
    if (end > start)
      parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, sqlite3_column_bytes(stmt, column)) : std::string();
}

std::string ColumnBlob(sqlite3_stmt* stmt, int column)
{
  auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  return data ? std::string(data, sqlite3_column_bytes(stmt, column)) : std::string();
}

// Failures while the store is opened that the opening itself answers: the
// file or its folder cannot be written (it opens for reading instead), or
// another process holds the store (it tries again until the busy timeout).
class TCannotWrite : public Exception {
  using Exception::Exception;
};
class TBusy : public Exception {
  using Exception::Exception;
};

// A file name as an SQLite URI, for opening with URI parameters.
std::string FileUri(const std::filesystem::path& file)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c))
      uri += char(c);
    else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

} // namespace

// A cached prepared statement, reset on every way out so the next use starts clean.
class TRegistryStore::TStatement {
public:
  TStatement(TRegistryStore& store, const char* sql) : FStore(store), FStmt(store.Prepare(sql)) {}
  ~TStatement()
  {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Bind(int index, std::int64_t value)
  {
    FStore.Check(sqlite3_bind_int64(FStmt, index, value));
    return *this;
  }
  TStatement& Bind(int index, std::string_view text)
  {
    FStore.Check(sqlite3_bind_text(FStmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // An empty blob is bound from a non-null pointer: a null one would bind NULL.
  TStatement& BindBlob(int index, std::string_view data)
  {
    FStore.Check(sqlite3_bind_blob(FStmt, index, data.empty() ? "" : data.data(), int(data.size()), SQLITE_TRANSIENT));
    return *this;
  }
  bool Step()
  {
    int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
      return true;
    if (rc != SQLITE_DONE)
      FStore.Fail(rc);
    return false;
  }
  std::int64_t Int(int column) { return sqlite3_column_int64(FStmt, column); }
  std::string Text(int column) { return ColumnText(FStmt, column); }
  std::string Blob(int column) { return ColumnBlob(FStmt, column); }

private:
  TRegistryStore& FStore;
  sqlite3_stmt* FStmt;
};

// A write transaction taken at once (BEGIN IMMEDIATE), so that a writer waits
// for another process's write at the start and never has to give up halfway;
// rolled back unless committed. A store open for reading only takes a read
// transaction: its writers only look before they refuse.
class TRegistryStore::TTransaction {
public:
  explicit TTransaction(TRegistryStore& store) : TTransaction(store, store.FReadOnlyStore ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE") {}
  TTransaction(TRegistryStore& store, const char* begin) : FStore(store) { FStore.Exec(begin); }
  ~TTransaction()
  {
    if (!FDone)
      sqlite3_exec(FStore.FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit()
  {
    FStore.Exec("COMMIT");
    FDone = true;
  }

private:
  TRegistryStore& FStore;
  bool FDone = false;
};

TRegistryStore::TRegistryStore(const std::filesystem::path& FileName)
    : FFileName(FileName), FBusyTimeout(DefaultBusyTimeout)
{
  std::error_code ec;
  if (FFileName.has_parent_path())
    std::filesystem::create_directories(FFileName.parent_path(), ec);
  if (ec)
    throw Exception("Cannot create the folder of the registry store " + FFileName.string() + ": " + ec.message());
  // For writing where the file and its folder allow it, else for reading
  // only. Reading a store in write-ahead-log mode needs its shared-memory
  // file, which a folder that cannot be written cannot take: there the file
  // is read as one that nobody changes meanwhile, which holds while the log
  // is empty, since no writer can start one in that folder.
  struct TOpening {
    std::string Name;
    int Flags;
  };
  const std::filesystem::path wal = FFileName.string() + "-wal";
  const bool logEmpty = !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
  const std::vector<TOpening> openings = {
      {FFileName.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE},
      {FFileName.string(), SQLITE_OPEN_READONLY},
      {FileUri(FFileName) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
  const std::size_t tries = logEmpty ? openings.size() : openings.size() - 1;
  for (std::size_t i = 0; i < tries; ++i) {
    try {
      Connect(openings[i].Name, openings[i].Flags);
      OpenSchema();
      return;
    } catch (const TCannotWrite&) {
      Disconnect();
      if (i + 1 == tries)
        throw;
    } catch (...) {
      Disconnect();
      throw;
    }
  }
}

void TRegistryStore::Connect(const std::string& Name, int Flags)
{
  int rc = sqlite3_open_v2(Name.c_str(), &FDb, Flags, nullptr);
  if (rc == SQLITE_CANTOPEN && !std::filesystem::exists(FFileName))
    throw Exception("The registry store " + FFileName.string() + " does not exist and cannot be made: "
                    + sqlite3_errstr(rc));
  if (rc != SQLITE_OK)
    Fail(rc);
  sqlite3_extended_result_codes(FDb, 1);
  sqlite3_busy_timeout(FDb, FBusyTimeout);
  // A file that cannot be written opens for reading by itself.
  FReadOnlyStore = sqlite3_db_readonly(FDb, "main") == 1;
}

void TRegistryStore::Disconnect()
{
  for (auto& [sql, stmt] : FStatements)
    sqlite3_finalize(stmt);
  FStatements.clear();
  sqlite3_close(FDb);
  FDb = nullptr;
}

TRegistryStore::~TRegistryStore() { Disconnect(); }

std::filesystem::path TRegistryStore::DefaultFileName()
{
  return UserDataFolder() / "registry.sqlite3";
}

std::shared_ptr<TRegistryStore> TRegistryStore::Default()
{
  static std::shared_ptr<TRegistryStore> store;
  std::filesystem::path wanted = DefaultFileName();
  if (!store || store->FileName() != wanted) {
    store.reset();
    store = std::make_shared<TRegistryStore>(wanted);
  }
  return store;
}

void TRegistryStore::SetBusyTimeout(int Milliseconds)
{
  FBusyTimeout = Milliseconds;
  sqlite3_busy_timeout(FDb, Milliseconds);
}

sqlite3_stmt* TRegistryStore::Prepare(const char* Sql)
{
  auto found = FStatements.find(Sql);
  if (found != FStatements.end())
    return found->second;
  sqlite3_stmt* stmt = nullptr;
  Check(sqlite3_prepare_v3(FDb, Sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr));
  FStatements.emplace(Sql, stmt);
  return stmt;
}

void TRegistryStore::Fail(int Code)
{
  const std::string file = FFileName.string();
  switch (Code & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    throw TBusy("The registry store " + file + " is locked by another process: it stayed locked for more than "
                + std::to_string(FBusyTimeout) + " ms. Try again later.");
  case SQLITE_READONLY:
    throw TCannotWrite("The registry store " + file + " cannot be used: " + sqlite3_errmsg(FDb));
  case SQLITE_NOTADB:
    throw Exception("The registry store " + file + " is not a database. Move it away to start an empty registry.");
  default:
    throw Exception("The registry store " + file + " cannot be used: "
                    + (FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Code)));
  }
}

void TRegistryStore::Check(int Code)
{
  if (Code != SQLITE_OK)
    Fail(Code);
}

void TRegistryStore::Exec(const char* Sql) { Check(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr)); }

void TRegistryStore::OpenSchema()
{
  Exec("PRAGMA foreign_keys=ON");
  // In WAL mode NORMAL keeps every committed write across a crash of the
  // process; only a power loss may take back the last ones.
  Exec("PRAGMA synchronous=NORMAL");
  // Some of SQLite's waits give up before the busy timeout without asking
  // the busy handler (a journal mode change, locks it would otherwise wait
  // for in a circle): the opening tries again until the timeout has passed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FBusyTimeout);
  for (;;) {
    try {
      CheckSchema();
      return;
    } catch (const TBusy&) {
      if (std::chrono::steady_clock::now() >= until)
        throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

void TRegistryStore::CheckSchema()
{
  // An existing store is looked at in a read transaction, which a writer in
  // another process does not hold up. Only a new store is made in a write
  // transaction, which looks again: of processes opening a new store at once
  // one makes it and the others find it made.
  if (!ReadSchema(false))
    ReadSchema(true);
  if (!FReadOnlyStore)
    Exec("PRAGMA journal_mode=WAL");
}

bool TRegistryStore::ReadSchema(bool Make)
{
  TTransaction t(*this, Make ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  TStatement application(*this, "PRAGMA application_id");
  const std::int64_t id = application.Step() ? application.Int(0) : 0;
  if (id != StoreApplicationId) {
    TStatement count(*this, "SELECT count(*) FROM sqlite_master");
    // Another program's database is left as it was.
    if (id != 0 || !count.Step() || count.Int(0) != 0)
      throw Exception("The registry store " + FFileName.string()
                      + " is a database of another kind, not a registry store. Move it away to start an empty "
                        "registry.");
    if (FReadOnlyStore)
      throw Exception("The registry store " + FFileName.string() + " is empty and cannot be written.");
    if (!Make)
      return false;
    Exec(Schema("main").c_str());
    Exec("INSERT INTO keys(parent, name) VALUES(NULL, '')");
  }
  TStatement version(*this, "PRAGMA user_version");
  if (!version.Step() || version.Int(0) != SchemaVersion)
    throw Exception("The registry store " + FFileName.string() + " was made by another version of this system.");
  TStatement root(*this, "SELECT id FROM keys WHERE parent IS NULL");
  if (!root.Step())
    throw Exception("The registry store " + FFileName.string() + " has no root key.");
  FRoot = root.Int(0);
  t.Commit();
  return true;
}

bool TRegistryStore::KeyAlive(TRegKeyId Key)
{
  TStatement q(*this, "SELECT 1 FROM keys WHERE id = ?");
  return q.Bind(1, Key).Step();
}

std::optional<TRegKeyId> TRegistryStore::Child(TRegKeyId Parent, std::string_view Name)
{
  TStatement q(*this, "SELECT id FROM keys WHERE parent = ? AND name = ?");
  if (q.Bind(1, Parent).Bind(2, Name).Step())
    return q.Int(0);
  return std::nullopt;
}

std::optional<TRegKeyId> TRegistryStore::Walk(TRegKeyId Base, std::string_view Path)
{
  if (!KeyAlive(Base))
    return std::nullopt;
  std::optional<TRegKeyId> key = Base;
  for (std::string_view part : SplitPath(Path)) {
    key = Child(*key, part);
    if (!key)
      break;
  }
  return key;
}

std::optional<TRegKeyId> TRegistryStore::FindKey(TRegKeyId Base, std::string_view Path)
{
  // One read transaction, so that the walk sees one state of the tree.
  TTransaction t(*this, "BEGIN DEFERRED");
  auto key = Walk(Base, Path);
  t.Commit();
  return key;
}

std::optional<TRegKeyId> TRegistryStore::CreateKey(TRegKeyId Base, std::string_view Path, bool BaseWritable)
{
  // Keys that all exist are only looked up, in a read transaction, so that
  // opening them waits for no writer of another process.
  if (std::optional<TRegKeyId> existing = FindKey(Base, Path))
    return existing;
  TTransaction t(*this);
  if (!KeyAlive(Base))
    return std::nullopt;
  TRegKeyId key = Base;
  for (std::string_view part : SplitPath(Path)) {
    if (auto child = Child(key, part)) {
      key = *child;
      continue;
    }
    if (FReadOnlyStore || ReadOnly(key) || (key == Base && !BaseWritable))
      return std::nullopt;
    TStatement insert(*this, "INSERT INTO keys(parent, name) VALUES(?, ?)");
    insert.Bind(1, key).Bind(2, part).Step();
    key = sqlite3_last_insert_rowid(FDb);
  }
  t.Commit();
  return key;
}

bool TRegistryStore::DeleteKey(TRegKeyId Key)
{
  if (Key == FRoot || FReadOnlyStore)
    return false;
  TTransaction t(*this);
  TStatement q(*this, "DELETE FROM keys WHERE id = ?");
  q.Bind(1, Key).Step();
  bool deleted = sqlite3_changes(FDb) > 0;
  t.Commit();
  return deleted;
}

bool TRegistryStore::ReadOnly(TRegKeyId Key)
{
  TStatement q(*this, "SELECT read_only FROM keys WHERE id = ?");
  return q.Bind(1, Key).Step() && q.Int(0) != 0;
}

bool TRegistryStore::SetReadOnly(TRegKeyId Key, bool ReadOnly)
{
  if (FReadOnlyStore)
    return false;
  TTransaction t(*this);
  TStatement q(*this, "UPDATE keys SET read_only = ? WHERE id = ?");
  q.Bind(1, ReadOnly ? 1 : 0).Bind(2, Key).Step();
  bool done = sqlite3_changes(FDb) > 0;
  t.Commit();
  return done;
}

std::string TRegistryStore::KeyName(TRegKeyId Key)
{
  TStatement q(*this, "SELECT name FROM keys WHERE id = ?");
  return q.Bind(1, Key).Step() ? q.Text(0) : std::string();
}

std::vector<std::string> TRegistryStore::SubKeys(TRegKeyId Key)
{
  std::vector<std::string> names;
  TStatement q(*this, "SELECT name FROM keys WHERE parent = ? ORDER BY name");
  q.Bind(1, Key);
  while (q.Step())
    names.push_back(q.Text(0));
  return names;
}

std::optional<TRegValue> TRegistryStore::ReadValue(TRegKeyId Key, std::string_view Name)
{
  TStatement q(*this, "SELECT name, type, data FROM \"values\" WHERE key = ? AND name = ?");
  if (!q.Bind(1, Key).Bind(2, Name).Step())
    return std::nullopt;
  return TRegValue{q.Text(0), std::uint32_t(q.Int(1)), q.Blob(2)};
}

std::vector<TRegValue> TRegistryStore::Values(TRegKeyId Key)
{
  std::vector<TRegValue> values;
  TStatement q(*this, "SELECT name, type, data FROM \"values\" WHERE key = ? ORDER BY name");
  q.Bind(1, Key);
  while (q.Step())
    values.push_back({q.Text(0), std::uint32_t(q.Int(1)), q.Blob(2)});
  return values;
}

bool TRegistryStore::WriteValue(TRegKeyId Key, std::string_view Name, std::uint32_t Type, std::string_view Data)
{
  if (FReadOnlyStore)
    return false;
  TTransaction t(*this);
  if (!KeyAlive(Key))
    return false;
  TStatement q(*this, "INSERT INTO \"values\"(key, name, type, data) VALUES(?, ?, ?, ?)"
                      " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
  q.Bind(1, Key).Bind(2, Name).Bind(3, std::int64_t(Type)).BindBlob(4, Data).Step();
  t.Commit();
  return true;
}

bool TRegistryStore::DeleteValue(TRegKeyId Key, std::string_view Name)
{
  if (FReadOnlyStore)
    return false;
  TTransaction t(*this);
  TStatement q(*this, "DELETE FROM \"values\" WHERE key = ? AND name = ?");
  q.Bind(1, Key).Bind(2, Name).Step();
  bool deleted = sqlite3_changes(FDb) > 0;
  t.Commit();
  return deleted;
}

bool TRegistryStore::SaveKey(TRegKeyId Key, const std::filesystem::path& HostFileName)
{
  if (!KeyAlive(Key))
    return false;
  // O_EXCL refuses an existing file and a symbolic link in the file's place.
  int fd = open(HostFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool written = false;
  TScopeGuard closeFile([&] {
    close(fd);
    if (!written)
      unlink(HostFileName.c_str());
  });

  // The copy is built in memory and written through the descriptor opened
  // above, so that no second opening by name can be redirected elsewhere.
  Exec("ATTACH ':memory:' AS save");
  TScopeGuard detach([this] { sqlite3_exec(FDb, "DETACH save", nullptr, nullptr, nullptr); });
  {
    TTransaction t(*this, "BEGIN DEFERRED");
    Exec(Schema("save").c_str());
    // Ids grow with creation, so a parent is always copied before its children.
    TStatement keys(*this,
                    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM main.keys k JOIN tree ON k.parent = tree.id)"
                    " INSERT INTO save.keys(id, parent, name, read_only)"
                    " SELECT k.id, CASE WHEN k.id = ?1 THEN NULL ELSE k.parent END, k.name, k.read_only"
                    " FROM main.keys k WHERE k.id IN (SELECT id FROM tree) ORDER BY k.id");
    keys.Bind(1, Key).Step();
    TStatement values(*this, "INSERT INTO save.\"values\"(key, name, type, data)"
                             " SELECT key, name, type, data FROM main.\"values\" WHERE key IN (SELECT id FROM save.keys)");
    values.Step();
    t.Commit();
  }
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(FDb, "save", &size, 0);
  if (!bytes)
    throw Exception("The registry store " + FFileName.string() + " cannot save a key: out of memory.");
  std::unique_ptr<unsigned char, decltype(&sqlite3_free)> owned(bytes, sqlite3_free);
  for (sqlite3_int64 done = 0; done < size;) {
    ssize_t n = write(fd, bytes + done, std::size_t(size - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw Exception("Cannot write the saved key to " + HostFileName.string() + ": " + std::strerror(errno));
    done += n;
  }
  if (fsync(fd) != 0)
    throw Exception("Cannot write the saved key to " + HostFileName.string() + ": " + std::strerror(errno));
  written = true;
  return true;
}
