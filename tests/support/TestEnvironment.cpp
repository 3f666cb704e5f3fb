/*
 * Points the XDG per-user folders at a fresh temporary home before the tests run, and removes that
 * home after tearDown.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

int RunTestsInPrivateHome(int argc, char** argv, const std::function<void()>& setUp, const std::function<void()>& tearDown)
{
  // Runs first, so Google Test removes its own flags from argc and argv.
  testing::InitGoogleTest(&argc, argv);
  auto home = std::make_unique<TempDir>();
  setenv("XDG_DATA_HOME", (home->Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home->Path() / "config").c_str(), 1);
  // The viewers that tests start keep their sockets there, too.
  const auto runtime = home->Path() / "runtime";
  // Mode 0700, the owner-only mode that the XDG runtime folder requires.
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  if (setUp)
    setUp();
  int result = RUN_ALL_TESTS();
  if (tearDown)
    tearDown();
  // Removes the folder after tearDown, which may still use it, and before the result is returned.
  home.reset();
  return result;
}
