/*
 * Prepares the surroundings of each workbook test and gives helpers that read and write slot keys
 * under the console's root key. SetUp makes the temporary drive the working directory. It writes a
 * shell script that records each launch, and associates .csv and .xls with it through the per-user
 * classes. It routes application exceptions into Errors. Plain strings are written with TRegistry,
 * while typed raw values and raw reads go straight to the registry store.
 */
#include "tests/workbook_console/WorkbookFixture.h"

#include <fstream>

#include "common/SlotKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/Application.h"

namespace fs = std::filesystem;

namespace {
// For example 'C' gives the root key followed by "\C".
std::string SlotPath(char Letter) { return std::string(WorkbookConsoleRootKey) + "\\" + Letter; }

void Associate(const std::string& Extension, const std::string& Command)
{
  TRegistry reg;
  // The extension's default value names the class "Recorder"; the second key gives that class its
  // open command.
  reg.OpenKey("\\Software\\Classes\\" + Extension, true);
  reg.WriteString("", "Recorder");
  reg.OpenKey("\\Software\\Classes\\Recorder\\shell\\open\\command", true);
  reg.WriteString("", Command);
}
}

void WorkbookFixture::SetUp()
{
  fs::current_path(FDrive.Path());

  const fs::path recorder = FTools.Path() / "record";
  // Each run appends one line: the physical working directory, "|", and the first argument.
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s|%s\\n' \"$(pwd -P)\" \"$1\" >> '"
                          << (FTools.Path() / "launches").string() << "'\n";
  // Owner-only read, write and execute, so the shell can run the script.
  fs::permissions(recorder, fs::perms::owner_all);
  for (const char* extension : {".csv", ".xls"})
    Associate(extension, "\"" + recorder.native() + "\" \"%1\"");

  // Messages are collected instead of being shown, so tests compare them as Errors.
  Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
}

void WorkbookFixture::TearDown()
{
  Application->OnException = nullptr;
  // Messages still queued are handled here, once the handler no longer points at this fixture.
  Application->ProcessMessages();
}

void WorkbookFixture::SetSlot(char Letter, const std::string& Title, const std::string& FileName)
{
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(SlotPath(Letter), true));
  reg.WriteString("Title", Title);
  reg.WriteString("FileName", FileName);
}

void WorkbookFixture::SetSlotValue(char Letter, const std::string& Name, std::uint32_t Type, const std::string& Data)
{
  TRegistryStore& store = *TRegistryStore::Default();
  auto key = store.CreateKey(store.Root(), SlotPath(Letter), true);
  ASSERT_TRUE(key);
  ASSERT_TRUE(store.WriteValue(*key, Name, Type, Data));
}

std::optional<std::string> WorkbookFixture::Stored(char Letter, const std::string& Name)
{
  TRegistryStore& store = *TRegistryStore::Default();
  auto key = store.FindKey(store.Root(), SlotPath(Letter));
  if (!key)
    return std::nullopt;
  auto value = store.ReadValue(*key, Name);
  // Data holds the raw stored bytes, terminator included.
  return value ? std::optional<std::string>(value->Data) : std::nullopt;
}

bool WorkbookFixture::SlotKeyExists(char Letter)
{
  TRegistryStore& store = *TRegistryStore::Default();
  return store.FindKey(store.Root(), SlotPath(Letter)).has_value();
}

void WorkbookFixture::DeleteSlotKey(char Letter)
{
  TRegistryStore& store = *TRegistryStore::Default();
  auto key = store.FindKey(store.Root(), SlotPath(Letter));
  ASSERT_TRUE(key);
  ASSERT_TRUE(store.DeleteKey(*key));
}

fs::path WorkbookFixture::MakeFile(const std::string& RelativePath)
{
  const fs::path path = FDrive.Path() / RelativePath;
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "a,b\n1,2\n";
  return path;
}

std::vector<std::string> WorkbookFixture::Launches()
{
  std::vector<std::string> lines;
  std::ifstream in(FTools.Path() / "launches");
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string WorkbookFixture::Launch(const fs::path& Dir, const fs::path& File)
{
  // canonical resolves links the same way pwd -P does, so the result matches the recorder's lines.
  return fs::canonical(Dir).string() + "|" + File.string();
}
