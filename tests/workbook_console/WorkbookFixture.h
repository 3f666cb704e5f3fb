#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDataHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempDrive.h"

// A fresh registry store for each test, drive C: standing for a temporary
// folder that is also the working directory, errors caught instead of shown,
// and a program of the test's own for .csv and .xls files (through the
// per-user classes, as a user would set one) that notes each launch: the
// directory it was started in and the file it was given.
class WorkbookFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Slot key Palvinar\<letter> with both values; the root key is made too.
  void SetSlot(char Letter, const std::string& Title, const std::string& FileName);
  // Writes a value of any type into the slot key, making the key when missing.
  void SetSlotValue(char Letter, const std::string& Name, std::uint32_t Type, const std::string& Data);
  // The stored bytes of a value (terminating NUL included), nullopt when the
  // value or its key is missing.
  std::optional<std::string> Stored(char Letter, const std::string& Name);
  bool SlotKeyExists(char Letter);
  void DeleteSlotKey(char Letter);

  // A file under C: (its folders made), given as a path relative to C:\.
  std::filesystem::path MakeFile(const std::string& RelativePath);
  const std::filesystem::path& Drive() const { return FDrive.Path(); }
  // One line per launch so far: the directory the program started in, "|",
  // and the file it was given (the shell hands over the file's host path).
  std::vector<std::string> Launches();
  std::string Launch(const std::filesystem::path& Dir, const std::filesystem::path& File);

  std::vector<std::string> Errors;

private:
  TempDataHome FHome;
  TempDrive FDrive{'C'};
  TempDir FTools;
};
