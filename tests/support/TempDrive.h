#pragma once

#include <filesystem>

#include "platform/rtl/Drives.h"
#include "tests/support/TempDir.h"

// A drive letter standing for a fresh temporary folder while the object
// lives; afterwards the drive map is read again and the working directory of
// the object's making comes back.
class TempDrive {
public:
  explicit TempDrive(char letter) : FOldCwd(std::filesystem::current_path()) { MapDrive(letter, FDir.Path()); }
  ~TempDrive()
  {
    std::filesystem::current_path(FOldCwd);
    ReloadDriveMap();
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& Path() const { return FDir.Path(); }

private:
  TempDir FDir;
  std::filesystem::path FOldCwd;
};
