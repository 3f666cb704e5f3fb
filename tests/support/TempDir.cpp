/*
 * Creates a unique temporary folder with mkdtemp, and removes it with its contents when the object
 * is destroyed.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <string>
#include <system_error>

TempDir::TempDir()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "slot-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the created path afterwards.
  if (!mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  FPath = pattern;
}

TempDir::~TempDir()
{
  std::error_code ignored;
  // Owner rights are added first so that a folder a test made read-only can still be removed.
  // Errors are ignored so the destructor never throws.
  std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(FPath, ignored);
}
