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

// A link, as dotfile managers keep settings, is read as the file it leads to:
// that file's lines and permissions, not the link's own.
TEST_F(UserSettings, ALinkToAFileOfTheUsersOwnGivesThatFile)
{
  std::ofstream(Own) << "C=/srv/c\n";
  fs::permissions(Own, fs::perms::owner_read);
  fs::create_symlink(Own, File);
  std::optional<TSettingsFile> settings = ReadSettingsFile(File, "drive settings file");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Lines, (TLines{{"C", "/srv/c"}}));
  EXPECT_EQ(settings->Permissions, fs::perms::owner_read);
  fs::remove(Own);
  EXPECT_EQ(ReadSettingsFile(File, "drive settings file"), std::nullopt) << "a link that leads nowhere";
}

// Whatever stands in the file's place, or at the end of a link there, is
// refused with a message naming the file, at once: a FIFO without a writer
// would hold a reader that waits.
TEST_F(UserSettings, AnythingButARegularFileOfTheUsersOwnIsRefused)
{
  const fs::path fifo = Folder.Path() / "fifo";
  const fs::path folder = Folder.Path() / "folder";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  const std::string notRegular = "is not read: it is not a regular file";
  const std::string tooLarge = "is not read: it is larger than 1 MB";
  struct TCase {
    const char* Name;
    std::function<void()> Make;
    std::string Reason;
  };
  const TCase cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(File.c_str(), 0600), 0); }, notRegular},
      {"folder", [&] { fs::create_directory(File); }, notRegular},
      {"socket",
       [&] {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, File.c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       },
       notRegular},
      {"link to a FIFO", [&] { fs::create_symlink(fifo, File); }, notRegular},
      {"link to a folder", [&] { fs::create_symlink(folder, File); }, notRegular},
      {"link to a device", [&] { fs::create_symlink("/dev/zero", File); }, notRegular},
      // Sparse files: the test takes no disk space for them.
      {"file over 1 MB", [&] { std::ofstream(File).close(); fs::resize_file(File, MaxSettingsFileSize + 1); }, tooLarge},
      {"link to a file over 1 MB",
       [&] {
         std::ofstream(Own).close();
         fs::resize_file(Own, std::uintmax_t(1) << 30);
         fs::create_symlink(Own, File);
       },
       tooLarge},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(File);
    c.Make();
    EXPECT_EQ(Refusal(), "The drive settings file " + File.string() + " " + c.Reason + ".");
  }
  if (geteuid() == 0) {
    std::ofstream(Own) << "C=/srv/c\n";
    ASSERT_EQ(chown(Own.c_str(), 65534, 65534), 0);
    for (bool viaLink : {false, true}) {
      SCOPED_TRACE(viaLink ? "link to another user's file" : "another user's file");
      fs::remove_all(File);
      if (viaLink) {
        fs::create_symlink(Own, File);
      } else {
        std::ofstream(File) << "C=/srv/c\n";
        ASSERT_EQ(chown(File.c_str(), 65534, 65534), 0);
      }
      EXPECT_EQ(Refusal(), "The drive settings file " + File.string() + " is not read: it belongs to another user.");
    }
  }
}

// A file of the largest size a settings file may have is still read.
TEST_F(UserSettings, AFileOfOneMegabyteIsRead)
{
  std::ofstream(File) << "C=/srv/c\n";
  fs::resize_file(File, MaxSettingsFileSize);
  std::optional<TSettingsFile> settings = ReadSettingsFile(File, "drive settings file");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Lines, (TLines{{"C", "/srv/c"}}));
}

}
