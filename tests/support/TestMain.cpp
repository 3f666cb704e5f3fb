#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

// Every test binary keeps its per-user data (registry store, settings, drive
// map) in a folder of its own, so that tests never see the user's own files.
int main(int argc, char** argv)
{
  testing::InitGoogleTest(&argc, argv);
  auto home = std::make_unique<TempDir>();
  setenv("XDG_DATA_HOME", (home->Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home->Path() / "config").c_str(), 1);
  int result = RUN_ALL_TESTS();
  home.reset();
  return result;
}
