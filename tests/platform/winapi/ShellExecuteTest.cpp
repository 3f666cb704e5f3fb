/*
 * Checks the platform's ShellExecuteA on X11 against files in a temporary folder, which drive C:
 * is mapped onto. Each case checks one of three results: the returned code, the window title the
 * started program shows, or what a script program records. File types get programs of the test's
 * own through per-user registry classes, and StartedPrograms lets a test count what is still
 * running. MapC must be called before any C: path is used, and TearDown reloads the drive map so
 * the mapping does not reach later tests.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "platform/registry/TRegistry.h"
#include "platform/rtl/Drives.h"
#include "platform/winapi/Shell.h"
#include "platform/winapi/X11Windows.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Same value as the Windows SW_HIDE show command.
constexpr int SwHide = 0;

void WriteFile(const fs::path& path, const std::string& text)
{
  // Binary mode keeps each "\n" as written; the temporary stream is flushed and closed at the end
  // of the statement.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this a string construction rather than a function declaration; a
  // missing file gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Title(const std::string& name)
{
  return "MicroSoft Excel - " + name;
}

// A program of the test's own for a file type, through the per-user classes.
void Associate(const std::string& extension, const std::string& command)
{
  // For ".args" this writes "Testargs" as the default value of \Software\Classes\.args, then the
  // command under \Software\Classes\Testargs\shell\open\command; substr(1) drops the dot.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Classes\\" + extension, true));
  registry.WriteString("", "Test" + extension.substr(1));
  ASSERT_TRUE(registry.OpenKey("\\Software\\Classes\\Test" + extension.substr(1) + "\\shell\\open\\command", true));
  registry.WriteString("", command);
}

fs::path Script(const fs::path& dir, const std::string& name, const std::string& body)
{
  const fs::path path = dir / name;
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  // owner_all gives the owner read, write and execute, so the script can be run as a program.
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

class ShellExecute : public testing::Test {
protected:
  void SetUp() override { X11App(); }
  // Drive C: stands for the test's folder, so that the system's own Windows
  // paths name the test's files.
  void MapC() { MapDrive('C', Dir.Path()); }
  void TearDown() override { ReloadDriveMap(); }

  TempDir Dir;
  StartedPrograms Programs;
};

} // namespace

TEST_F(ShellExecute, OpensWorkbooksWhoseWindowIsFoundRightAfterTheCall)
{
  // Spaces, quotes, shell metacharacters, a leading dash, non-ASCII and upper-case extensions,
  // each of which must reach the program as one file name.
  const std::vector<std::string> names = {
      "book.xls",  "two words.csv", "quo\"te's.csv", "semi;colon & $(echo x).csv",
      "-dash.csv", "Ärger ünd Öl.XLS", "表格.xlsx", "book.ods"};
  fs::create_directory(Dir.Path() / "data");
  for (const std::string& name : names) {
    if (fs::path(name).extension() == ".csv")
      WriteFile(Dir.Path() / "data" / name, "a,b\n");
    else
      WriteXls(Dir.Path() / "data" / name, {{"Sheet1", {{1.0}}}});
  }
  MapC();
  for (const std::string& name : names) {
    // A result above 32 is success; the window lookup comes right after, with no waiting.
    EXPECT_GT(ShellExecuteA(0, "open", name.c_str(), nullptr, "C:\\data", SwHide), 32) << name;
    EXPECT_NE(FindTopLevelWindowX11(Title(name)), 0u) << name;
  }
  // Letter case does not count, beyond ASCII too.
  EXPECT_NE(FindTopLevelWindowX11(QString::fromStdString(Title("Ärger ünd Öl.XLS")).toLower().toStdString()), 0u);
  // One program per name, none exiting early.
  EXPECT_EQ(StartedPrograms::Running().size(), names.size());
}

TEST_F(ShellExecute, ResolvesTheFileAgainstTheWorkingDirectoryOrAWholePath)
{
  fs::create_directory(Dir.Path() / "sub");
  WriteFile(Dir.Path() / "here.csv", "1\n");
  WriteFile(Dir.Path() / "sub" / "whole.csv", "2\n");
  MapC();
  const fs::path before = fs::current_path();
  // An empty directory argument resolves "here.csv" against the current path; that path is
  // restored before any further check.
  fs::current_path(Dir.Path());
  EXPECT_GT(ShellExecuteA(0, "open", "here.csv", nullptr, "", SwHide), 32);
  // A null operation is passed as well, and a whole path needs no directory.
  EXPECT_GT(ShellExecuteA(0, nullptr, "C:\\sub\\whole.csv", nullptr, nullptr, SwHide), 32);
  fs::current_path(before);
  EXPECT_NE(FindTopLevelWindowX11(Title("here.csv")), 0u);
  EXPECT_NE(FindTopLevelWindowX11(Title("whole.csv")), 0u);
}

TEST_F(ShellExecute, RefusesWhatItCannotOpenAndStartsNothing)
{
  WriteFile(Dir.Path() / "notes.txt", "x");
  WriteFile(Dir.Path() / "noext", "x");
  WriteFile(Dir.Path() / "book.xls", "x");
  MapC();
  Associate(".gone", "C:\\no\\such\\program %1");
  WriteFile(Dir.Path() / "a.gone", "x");
  const struct {
    const char* Operation;
    const char* File;
    const char* Directory;
    HINSTANCE Code;
  } cases[] = {
      {"open", "notes.txt", "C:\\", SE_ERR_NOASSOC},
      {"open", "noext", "C:\\", SE_ERR_NOASSOC},
      {"print", "book.xls", "C:\\", SE_ERR_NOASSOC},
      {"open", "missing.xls", "C:\\", SE_ERR_FNF},
      {"open", "", "C:\\", SE_ERR_FNF},
      {"open", "C:\\nowhere\\book.xls", "", SE_ERR_PNF},
      {"open", "book.xls", "C:\\nowhere", SE_ERR_PNF},
      {"open", "a.gone", "C:\\", SE_ERR_FNF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShellExecuteA(0, c.Operation, c.File, nullptr, c.Directory, SwHide), c.Code) << c.File;
  EXPECT_TRUE(StartedPrograms::Running().empty());
}

TEST_F(ShellExecute, RunsTheRegisteredProgramWithOneArgumentPerWordInTheDirectory)
{
  const fs::path tools = Dir.Path() / "my tools";
  fs::create_directory(tools);
  fs::create_directory(Dir.Path() / "docs");
  const fs::path out = Dir.Path() / "out.txt";
  const fs::path program =
      Script(tools, "show args", "pwd > '" + out.string() + ".tmp'; printf '[%s]\\n' \"$@\" >> '" + out.string() +
                                     ".tmp'; mv '" + out.string() + ".tmp' '" + out.string() + "'");
  // The expected output shows %1 giving the whole file path as one argument, quoted or not, %* the
  // parameters split at spaces with quotes grouping "two three", and %% one percent sign.
  Associate(".args", "\"" + program.native() + "\" -o \"%1\" --name=%1 %* 100%%");
  const std::string name = "-a \"b\" ;c $d.args";
  WriteFile(Dir.Path() / "docs" / name, "x");
  MapC();

  // C:\docs maps to the folder docs, which the script's pwd prints as the first line.
  EXPECT_GT(ShellExecuteA(0, "open", name.c_str(), "one \"two three\"", "C:\\docs", SwHide), 32);
  const std::string file = (Dir.Path() / "docs" / name).string();
  EXPECT_EQ(ReadFile(out), (Dir.Path() / "docs").string() + "\n[-o]\n[" + file + "]\n[--name=" + file +
                               "]\n[one]\n[two three]\n[100%]\n");
}

TEST_F(ShellExecute, WaitsForAProgramThatNeverReportsOnlyUpToItsBound)
{
  // exec keeps the started process itself sleeping, so it never exits on its own.
  Associate(".never", Script(Dir.Path(), "never", "exec sleep 60").string());
  Associate(".quick", Script(Dir.Path(), "quick", "exit 0").string());
  WriteFile(Dir.Path() / "a.never", "x");
  WriteFile(Dir.Path() / "a.quick", "x");
  MapC();

  auto start = Clock::now();
  EXPECT_GT(ShellExecuteA(0, "open", "a.quick", nullptr, "C:\\", SwHide), 32);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

  start = Clock::now();
  EXPECT_GT(ShellExecuteA(0, "open", "a.never", nullptr, "C:\\", SwHide), 32);
  const auto waited = Clock::now() - start;
  // The call returns after about five seconds for a program that never reports, while it stays
  // running; the quick one has already gone.
  EXPECT_GE(waited, std::chrono::milliseconds(4900));
  EXPECT_LT(waited, std::chrono::seconds(7));
  EXPECT_EQ(StartedPrograms::Running().size(), 1u);
}
