#pragma once

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

// While it lives, a registry store cannot be written: its folder, its file or
// both are read-only. Root writes whatever the modes say, so a test run as
// root takes the effective user id of nobody meanwhile, and the folders from
// top down to the store's are opened to others for that.
class ReadOnlyStore {
public:
  enum TWhat { Folder, File, FolderAndFile };

  ReadOnlyStore(const std::filesystem::path& top, const std::filesystem::path& file, TWhat what)
      : FFolder(file.parent_path()), FFile(file)
  {
    namespace fs = std::filesystem;
    for (fs::path dir = FFolder; dir != top.parent_path(); dir = dir.parent_path())
      fs::permissions(dir, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(FFolder, what == File ? fs::perms::all : ReadOnly | Search);
    if (fs::exists(FFile))
      fs::permissions(FFile, what == Folder ? ReadWrite : ReadOnly);
    if (geteuid() == 0)
      FAsNobody = seteuid(Nobody) == 0;
    EXPECT_NE(geteuid(), 0u) << "root writes into read-only folders";
  }
  ~ReadOnlyStore()
  {
    namespace fs = std::filesystem;
    if (FAsNobody) {
      EXPECT_EQ(seteuid(0), 0);
    }
    std::error_code ignored;
    fs::permissions(FFolder, fs::perms::owner_all | ReadOnly | Search, ignored);
    fs::permissions(FFile, fs::perms::owner_write | ReadOnly, ignored);
  }
  ReadOnlyStore(const ReadOnlyStore&) = delete;
  ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;

private:
  static constexpr uid_t Nobody = 65534;
  static constexpr auto ReadOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                   | std::filesystem::perms::others_read;
  static constexpr auto ReadWrite = ReadOnly | std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                    | std::filesystem::perms::others_write;
  static constexpr auto Search = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec
                                 | std::filesystem::perms::others_exec;

  std::filesystem::path FFolder;
  std::filesystem::path FFile;
  bool FAsNobody = false;
};
