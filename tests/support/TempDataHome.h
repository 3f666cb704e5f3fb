#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

// XDG_DATA_HOME pointing at a fresh folder while the object lives, so that
// the registry store is a new one; afterwards the old value comes back.
class TempDataHome {
public:
  TempDataHome()
  {
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      FSaved = old;
    setenv("XDG_DATA_HOME", (FDir.Path() / "data").c_str(), 1);
  }
  ~TempDataHome()
  {
    if (FSaved)
      setenv("XDG_DATA_HOME", FSaved->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

private:
  TempDir FDir;
  std::optional<std::string> FSaved;
};
