#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Exception.h"
#include "tests/support/TempDir.h"

// Each test gets a registry store of its own: XDG_DATA_HOME points at a fresh
// folder for the length of the test, so the shared store opens anew there.
class RegistryFixture : public testing::Test {
protected:
  void SetUp() override
  {
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      FSaved = old;
    setenv("XDG_DATA_HOME", (FHome.Path() / "data").c_str(), 1);
  }
  void TearDown() override
  {
    if (FSaved)
      setenv("XDG_DATA_HOME", FSaved->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  const TempDir& Home() const { return FHome; }
  TRegistryStore& Store() { return *TRegistryStore::Default(); }
  std::optional<TRegKeyId> Find(const std::string& path) { return Store().FindKey(Store().Root(), path); }
  TRegKeyId Make(const std::string& path) { return *Store().CreateKey(Store().Root(), path, true); }
  void Set(const std::string& key, const std::string& name, std::uint32_t type, const std::string& data)
  {
    ASSERT_TRUE(Store().WriteValue(Make(key), name, type, data));
  }
  std::optional<TRegValue> Get(const std::string& key, const std::string& name)
  {
    auto id = Find(key);
    return id ? Store().ReadValue(*id, name) : std::nullopt;
  }

private:
  TempDir FHome;
  std::optional<std::string> FSaved;
};

// The message of the Exception that f raises; "" when it raises none.
template <class F>
std::string Raised(F f)
{
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}
