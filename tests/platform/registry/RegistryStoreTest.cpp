#include "platform/registry/RegistryStore.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/TRegistry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/ReadOnlyStore.h"

namespace {

using namespace std::string_literals;
using TRegistryStoreTest = RegistryFixture;

TEST_F(TRegistryStoreTest, KeepsWritesAcrossReopeningAndDeletesWholeTrees)
{
  Set("Brelno\\A", "Title", REG_SZ, "t\0"s);
  Set("Brelno\\A\\Sub", "x", REG_QWORD, "12345678");
  const auto file = Store().FileName();
  {
    TRegistryStore again(file);
    auto sub = again.FindKey(again.Root(), "brelno\\a\\sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(again.ReadValue(*sub, "X")->Data, "12345678");
    ASSERT_TRUE(again.DeleteKey(*again.FindKey(again.Root(), "Brelno\\A")));
    EXPECT_FALSE(again.KeyAlive(*sub));
    EXPECT_FALSE(again.DeleteKey(again.Root()));
  }
  EXPECT_TRUE(Find("Brelno"));
  EXPECT_FALSE(Find("Brelno\\A"));
  EXPECT_FALSE(Find("Brelno\\A\\Sub"));
}

// A store file that is not a store is reported by name and left as it was.
TEST_F(TRegistryStoreTest, RefusesAFileThatIsNoStore)
{
  const auto file = TRegistryStore::DefaultFileName();
  std::filesystem::create_directories(file.parent_path());
  const std::string garbage(4096, 'x');
  { std::ofstream(file, std::ios::binary) << garbage; }
  std::string message = Raised([] { TRegistry reg; });
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("not a database"), std::string::npos) << message;
  EXPECT_EQ(std::filesystem::file_size(file), garbage.size());

  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE orders(id INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  message = Raised([] { TRegistry reg; });
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("another kind"), std::string::npos) << message;
}

extern "C" char** environ;

// The other processes of these tests are this binary started again with a
// role in the environment, which runs before main: SQLite connections must
// not cross fork(), and this process has some open.
//   lock <ms>: takes the store's write lock, says so with a byte on stdout,
//     and gives it up after <ms>, or when a byte arrives on stdin for 0.
//   write <prefix> <count>: waits for a byte on stdin, then writes <count>
//     values into Brelno\A through a registry object.
//   open: waits for a byte on stdin, then opens the store and looks a key up;
//     a refusal is told on stderr.
int RunChildRole()
{
  const char* role = std::getenv("REGISTRY_TEST_ROLE");
  if (!role)
    return 0;
  std::istringstream args(role);
  std::string kind;
  args >> kind;
  char c = 1;
  if (kind == "lock") {
    int holdMs = 0;
    args >> holdMs;
    sqlite3* db = nullptr;
    if (sqlite3_open(std::getenv("REGISTRY_TEST_STORE"), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK
        || write(1, &c, 1) != 1)
      _exit(2);
    if (holdMs)
      usleep(holdMs * 1000);
    else if (read(0, &c, 1) != 1)
      _exit(3);
    _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 4);
  }
  if (kind == "open") {
    if (read(0, &c, 1) != 1)
      _exit(2);
    try {
      TRegistryStore store(std::getenv("REGISTRY_TEST_STORE"));
      store.FindKey(store.Root(), "Brelno");
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s\n", e.Message().c_str());
      _exit(4);
    }
    _exit(0);
  }
  std::string prefix;
  int count = 0;
  args >> prefix >> count;
  if (read(0, &c, 1) != 1)
    _exit(2);
  try {
    TRegistry reg;
    if (!reg.OpenKey("Brelno\\A", false))
      _exit(3);
    for (int i = 0; i < count; ++i)
      reg.WriteString(prefix + std::to_string(i), prefix);
  } catch (const Exception&) {
    _exit(4);
  }
  _exit(0);
}
const int ChildRole = RunChildRole();

// A child process in a role, with pipes to its stdin and from its stdout.
class TChild {
public:
  TChild(const std::string& role, const std::filesystem::path& store)
  {
    std::vector<std::string> env{"REGISTRY_TEST_ROLE=" + role, "REGISTRY_TEST_STORE=" + store.string()};
    for (char** e = environ; *e; ++e)
      env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    FPid = fork();
    if (FPid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      execve(self, argv, envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    FIn = in[1];
    FOut = out[0];
  }
  ~TChild()
  {
    close(FIn);
    close(FOut);
    if (FPid > 0)
      Wait();
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  void Tell() { EXPECT_EQ(write(FIn, "x", 1), 1); }
  bool Heard()
  {
    char c;
    return read(FOut, &c, 1) == 1;
  }
  int Wait()
  {
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t FPid = 0;
  int FIn = -1;
  int FOut = -1;
};

TEST_F(TRegistryStoreTest, AWriterWaitsForAnotherProcessThenReportsTheLock)
{
  Make("Brelno\\A");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
  const auto file = Store().FileName();

  {
    TChild holder("lock 300", file);
    ASSERT_TRUE(holder.Heard());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Raised([&] { reg.WriteString("Title", "waited"); }), "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(holder.Wait(), 0);
  }
  EXPECT_EQ(reg.ReadString("Title"), "waited");

  Store().SetBusyTimeout(200);
  TChild holder("lock 0", file);
  ASSERT_TRUE(holder.Heard());
  std::string message = Raised([&] { reg.WriteString("Title", "refused"); });
  EXPECT_NE(message.find("locked by another process"), std::string::npos) << message;
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  // Reading goes on while another process writes.
  EXPECT_EQ(reg.ReadString("Title"), "waited");
  holder.Tell();
  EXPECT_EQ(holder.Wait(), 0);
  reg.WriteString("Title", "after");
  EXPECT_EQ(reg.ReadString("Title"), "after");
}

// An existing store is read while another process writes it; a new one is
// made only in a write transaction, which waits the whole busy timeout for
// that writer.
TEST_F(TRegistryStoreTest, AnExistingStoreOpensWhileAnotherProcessWritesAndANewOneWaitsForIt)
{
  Set("Brelno\\A", "Title", REG_SZ, "kept\0"s);
  const auto file = Store().FileName();
  {
    TChild holder("lock 0", file);
    ASSERT_TRUE(holder.Heard());
    EXPECT_EQ(Raised([&] {
                TRegistryStore again(file);
                EXPECT_EQ(again.ReadValue(*again.FindKey(again.Root(), "Brelno\\A"), "Title")->Data, "kept\0"s);
              }),
              "");
    holder.Tell();
    EXPECT_EQ(holder.Wait(), 0);
  }

  const auto fresh = Home().Path() / "fresh" / "registry.sqlite3";
  std::filesystem::create_directories(fresh.parent_path());
  TChild holder("lock 0", fresh);
  ASSERT_TRUE(holder.Heard());
  const auto start = std::chrono::steady_clock::now();
  std::string message = Raised([&] { TRegistryStore again(fresh); });
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
  EXPECT_NE(message.find("stayed locked for more than 5000 ms"), std::string::npos) << message;
  holder.Tell();
  EXPECT_EQ(holder.Wait(), 0);
  TRegistryStore made(fresh);
  EXPECT_EQ(made.SubKeys(made.Root()), std::vector<std::string>{});
}

// Processes that find the store missing make it once among them; none is
// refused.
TEST_F(TRegistryStoreTest, ProcessesOpeningAMissingStoreAtOnceAllOpenIt)
{
  constexpr int Rounds = 50;
  constexpr int Processes = 8;
  int refused = 0;
  for (int round = 0; round < Rounds; ++round) {
    const auto file = Home().Path() / std::to_string(round) / "registry.sqlite3";
    std::vector<std::unique_ptr<TChild>> children;
    for (int i = 0; i < Processes; ++i)
      children.push_back(std::make_unique<TChild>("open", file));
    for (auto& child : children)
      child->Tell();
    for (auto& child : children)
      refused += child->Wait() != 0;
    TRegistryStore made(file);
    EXPECT_EQ(made.SubKeys(made.Root()), std::vector<std::string>{}) << "round " << round;
  }
  EXPECT_EQ(refused, 0);
}

// A store whose folder or file cannot be written still reads; a change is
// refused as the registry refuses one, with its own texts.
TEST_F(TRegistryStoreTest, AStoreThatCannotBeWrittenStillReads)
{
  for (ReadOnlyStore::TWhat what : {ReadOnlyStore::Folder, ReadOnlyStore::File, ReadOnlyStore::FolderAndFile}) {
    SCOPED_TRACE(what);
    setenv("XDG_DATA_HOME", (Home().Path() / std::to_string(what)).c_str(), 1);
    const auto file = TRegistryStore::DefaultFileName();
    {
      TRegistryStore store(file);
      ASSERT_TRUE(store.WriteValue(*store.CreateKey(store.Root(), "Brelno\\A", true), "Title", REG_SZ, "kept\0"s));
    }
    {
      ReadOnlyStore readOnly(Home().Path(), file, what);
      TRegistry reg;
      EXPECT_TRUE(reg.KeyExists("Brelno"));
      ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
      EXPECT_EQ(reg.ReadString("Title"), "kept");
      EXPECT_EQ(Raised([&] { reg.WriteString("Title", "changed"); }), "Failed to set data for 'Title'");
      EXPECT_EQ(Raised([&] { reg.CreateKey("Sub"); }), "Failed to create key Sub");
      EXPECT_FALSE(reg.OpenKey("\\Brelno\\B", true));
      EXPECT_TRUE(reg.OpenKey("\\Brelno\\A", true)) << "an existing key opens";
    }
    TRegistryStore store(file);
    EXPECT_EQ(store.ReadValue(*store.FindKey(store.Root(), "Brelno\\A"), "Title")->Data, "kept\0"s);
    EXPECT_EQ(store.SubKeys(*store.FindKey(store.Root(), "Brelno\\A")), std::vector<std::string>{});
  }
  // A store that is missing cannot be made in such a folder.
  setenv("XDG_DATA_HOME", (Home().Path() / "missing").c_str(), 1);
  const auto file = TRegistryStore::DefaultFileName();
  std::filesystem::create_directories(file.parent_path());
  ReadOnlyStore readOnly(Home().Path(), file, ReadOnlyStore::Folder);
  std::string message = Raised([] { TRegistry reg; });
  EXPECT_NE(message.find(file.string() + " does not exist and cannot be made"), std::string::npos) << message;
}

TEST_F(TRegistryStoreTest, ProcessesWritingAtOnceLoseNoWrite)
{
  constexpr int Writes = 150;
  Make("Brelno\\A");
  const auto file = Store().FileName();
  TChild first("write p " + std::to_string(Writes), file);
  TChild second("write q " + std::to_string(Writes), file);
  first.Tell();
  second.Tell();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
  for (int i = 0; i < Writes; ++i)
    reg.WriteString(std::string("r").append(std::to_string(i)), "r");
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(Store().Values(*Find("Brelno\\A")).size(), 3u * Writes);
}

} // namespace
