/*
 * Checks how ReadConnectionDefaults finds the source and target connection strings. It gives the
 * delivered string when there is no settings file and the file's Source and Target keys when there
 * is one. It raises an Exception naming the file when the file is not a regular file or other
 * users can reach it. The fixture writes ado-connections.ini under the test's XDG_CONFIG_HOME and
 * removes it after each test, so every test starts without the file.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "job_console/ConnectionDefaults.h"
#include "platform/rtl/Exception.h"

namespace fs = std::filesystem;

namespace {
// The settings file in the test's own XDG_CONFIG_HOME, removed afterwards.
class ConnectionDefaults : public testing::Test {
protected:
  void SetUp() override { fs::create_directories(File.parent_path()); }
  // Only the path itself is removed: for a link that is the link, not its target.
  void TearDown() override { fs::remove(File); }

  void Write(const std::string& text, fs::perms mode)
  {
    // The temporary stream closes at the end of the statement, so the text is written before the
    // mode changes.
    std::ofstream(File) << text;
    fs::permissions(File, mode);
  }

  const fs::path File = fs::path(std::getenv("XDG_CONFIG_HOME")) / "slot-consoles" / "ado-connections.ini";
};

constexpr auto OwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(ConnectionDefaults, WithoutTheFileTheDeliveredConfigurationApplies)
{
  quorvex::TConnectionDefaults defaults = quorvex::ReadConnectionDefaults();
  EXPECT_EQ(defaults.Source, "Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2");
  EXPECT_EQ(defaults.Target, "Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2");
}

TEST_F(ConnectionDefaults, TheOwnersFileGivesBothStrings)
{
  // The key matches without regard to case, spaces around '=' are dropped and a trailing \r is
  // cut. The comment and section lines are skipped, and the quoted password is kept with its
  // quotes and its '='.
  Write("# deployment\n[ADO]\nsource = Provider=MSDASQL.1;Password=\"a=b\";User ID=S;Data Source=Src\r\n"
        "Target=Data Source=Tgt\n",
        OwnerOnly);
  quorvex::TConnectionDefaults defaults = quorvex::ReadConnectionDefaults();
  EXPECT_EQ(defaults.Source, "Provider=MSDASQL.1;Password=\"a=b\";User ID=S;Data Source=Src");
  EXPECT_EQ(defaults.Target, "Data Source=Tgt");

  // A key left out keeps the delivered string; an empty one leaves that side closed.
  Write("Target=\n", OwnerOnly);
  defaults = quorvex::ReadConnectionDefaults();
  EXPECT_EQ(defaults.Source, quorvex::DeliveredConnectionString);
  EXPECT_EQ(defaults.Target, "");
}

TEST_F(ConnectionDefaults, AFileThatOthersCanReachIsRefused)
{
  for (fs::perms extra : {fs::perms::group_read, fs::perms::others_read, fs::perms::others_write}) {
    Write("Source=Password=Zq7;Data Source=Src\n", OwnerOnly | extra);
    try {
      quorvex::ReadConnectionDefaults();
      ADD_FAILURE() << "read a file of mode " << static_cast<int>(OwnerOnly | extra);
    } catch (const Exception& e) {
      // The refusal names the file path but not the password the file holds.
      EXPECT_NE(e.Message().find(File.string() + " may hold passwords and can be read or changed by other users"),
                std::string::npos)
        << e.Message();
      EXPECT_EQ(e.Message().find("Zq7"), std::string::npos) << e.Message();
    }
  }
}

// Only a regular file of the user's own is read: a FIFO would hold the
// program in its opening. A link is judged by the file it leads to, whose
// permissions are the ones that keep the passwords.
TEST_F(ConnectionDefaults, AFileThatIsNoRegularFileOfTheUsersOwnIsRefusedByName)
{
  const fs::path target = File.parent_path() / "elsewhere.ini";
  std::ofstream(target) << "Source=Data Source=Elsewhere\n";
  fs::permissions(target, OwnerOnly);
  fs::create_symlink(target, File);
  EXPECT_EQ(quorvex::ReadConnectionDefaults().Source, "Data Source=Elsewhere") << "a link to the owner's file";

  struct TCase {
    const char* Name;
    std::function<void()> Make;
    std::string Refusal;
  };
  // The FIFO gets mode 0600, so it is refused for its type alone and not for its permissions.
  const TCase cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(File.c_str(), 0600), 0); }, " is not read: "},
      {"link to a file that others can read",
       [&] {
         // Only the target's mode widens, so the refusal has to come from following the link.
         fs::permissions(target, OwnerOnly | fs::perms::others_read);
         fs::create_symlink(target, File);
       },
       " may hold passwords"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // This clears the link or FIFO left by the previous case, since mkfifo and create_symlink fail
    // on an existing path.
    fs::remove(File);
    c.Make();
    try {
      quorvex::ReadConnectionDefaults();
      ADD_FAILURE() << "read the " << c.Name;
    } catch (const Exception& e) {
      // A position of 0 means the message begins with the file name followed by the reason.
      EXPECT_EQ(e.Message().find("The connection settings file " + File.string() + c.Refusal), 0u) << e.Message();
    }
  }
  // TearDown removes only File, so the link's target is removed here.
  fs::remove(target);
}
}
