#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/Drives.h"
#include "platform/vcl/Application.h"
#include "tests/support/TempDir.h"

// Each test of the job console's windows gets a registry store of its own
// (XDG_DATA_HOME points at a fresh folder), a drive C: mapped to a fresh
// folder, and the errors that the default handler would show.
class ConsoleFixture : public testing::Test {
protected:
  void SetUp() override
  {
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      FSavedDataHome = old;
    setenv("XDG_DATA_HOME", (FHome.Path() / "data").c_str(), 1);
    std::filesystem::create_directories(DriveC());
    MapDrive('C', DriveC());
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
  }
  void TearDown() override
  {
    Application->OnException = nullptr;
    Application->ProcessMessages();
    ReloadDriveMap();
    if (FSavedDataHome)
      setenv("XDG_DATA_HOME", FSavedDataHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  std::filesystem::path DriveC() const { return FHome.Path() / "c"; }
  TRegistryStore& Store() { return *TRegistryStore::Default(); }

  // Makes the 26 slot keys with these titles (slot 1 first; missing ones
  // empty) and empty file names.
  void SetTitles(const std::vector<std::string>& titles)
  {
    TRegistry reg;
    for (int n = 1; n <= SlotCount; ++n) {
      reg.OpenKey(SlotKeyPath(JobConsoleRootKey, n), true);
      reg.WriteString("Title", n <= int(titles.size()) ? titles[std::size_t(n - 1)] : "");
      reg.WriteString("FileName", "");
      reg.CloseKey();
    }
  }
  // Writes a value of any type under HKEY_CURRENT_USER\<key>, making the key.
  void SetValue(const std::string& key, const std::string& name, std::uint32_t type, const std::string& data)
  {
    auto id = Store().CreateKey(Store().Root(), key, true);
    ASSERT_TRUE(id && Store().WriteValue(*id, name, type, data));
  }
  std::optional<TRegValue> Value(const std::string& key, const std::string& name)
  {
    auto id = Store().FindKey(Store().Root(), key);
    return id ? Store().ReadValue(*id, name) : std::nullopt;
  }
  void DeleteKey(const std::string& key)
  {
    auto id = Store().FindKey(Store().Root(), key);
    ASSERT_TRUE(id && Store().DeleteKey(*id));
  }
  // A stored value as "text" for a REG_SZ (its terminating NUL dropped, so a
  // missing NUL shows), "<type N>" for another type, "<missing>" for none.
  std::string Stored(const std::string& key, const std::string& name)
  {
    auto v = Value(key, name);
    if (!v)
      return "<missing>";
    if (v->Type != REG_SZ || v->Data.empty() || v->Data.back() != '\0')
      return "<type " + std::to_string(v->Type) + ">";
    return v->Data.substr(0, v->Data.size() - 1);
  }
  static std::string Slot(int n) { return SlotKeyPath(JobConsoleRootKey, n); }

  std::vector<std::string> Errors;

private:
  TempDir FHome;
  std::optional<std::string> FSavedDataHome;
};
