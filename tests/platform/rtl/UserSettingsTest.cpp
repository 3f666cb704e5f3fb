#include "platform/rtl/UserSettings.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using TLines = std::vector<std::pair<std::string, std::string>>;

class UserSettings : public testing::Test {
protected:
  // The message that reading the settings file raises; "" when it raises none.
  std::string Refusal()
  {
    try {
      ReadSettingsFile(File, "drive settings file");
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  TempDir Folder;
  const fs::path File = Folder.Path() / "drives.ini";
  const fs::path Own = Folder.Path() / "own.ini";
};

TEST_F(UserSettings, AFileOfTheUsersOwnGivesItsLinesAndItsPermissions)
{
  EXPECT_EQ(ReadSettingsFile(File, "drive settings file"), std::nullopt) << "no file, no settings";
  std::ofstream(File) << "[Drives]\n; a comment\n# another\n C = /srv/c \nno line\nD=\r\n";
  fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write);
  std::optional<TSettingsFile> settings = ReadSettingsFile(File, "drive settings file");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Lines, (TLines{{"C", "/srv/c"}, {"D", ""}}));
  EXPECT_EQ(settings->Permissions, fs::perms::owner_read | fs::perms::owner_write);
}

// Whatever stands in the file's place is refused with a message naming the
// file, at once: a FIFO without a writer would hold a reader that waits.
TEST_F(UserSettings, AnythingButARegularFileOfTheUsersOwnIsRefused)
{
  std::ofstream(Own) << "C=/srv/c\n";
  struct TCase {
    const char* Name;
    std::function<void()> Make;
    const char* Reason;
  };
  const TCase cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(File.c_str(), 0600), 0); }, "is not read: it is not a regular file"},
      {"folder", [&] { fs::create_directory(File); }, "is not read: it is not a regular file"},
      {"socket",
       [&] {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, File.c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       },
       "is not read: it is not a regular file"},
      {"link to the user's own file", [&] { fs::create_symlink(Own, File); }, "is not read: it is a symbolic link"},
      {"link to a device", [&] { fs::create_symlink("/dev/zero", File); }, "is not read: it is a symbolic link"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(File);
    c.Make();
    EXPECT_EQ(Refusal(), "The drive settings file " + File.string() + " " + c.Reason + ".")
      << "not: " << Refusal();
  }
  if (geteuid() == 0) {
    fs::remove_all(File);
    std::ofstream(File) << "C=/srv/c\n";
    ASSERT_EQ(chown(File.c_str(), 65534, 65534), 0);
    EXPECT_EQ(Refusal(), "The drive settings file " + File.string() + " is not read: it belongs to another user.");
  }
}

}
