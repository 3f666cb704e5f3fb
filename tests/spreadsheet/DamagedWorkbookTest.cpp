#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "spreadsheet/viewer/WorkbookReader.h"
#include "spreadsheet/viewer/WorkbookWindow.h"
#include "tests/spreadsheet/ViewerApp.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// The reader's own exit status for a file: a sanitizer's report, a crash or
// a limit ending it shows here, where the viewer only shows its notice.
int ReaderStatus(const fs::path& file)
{
  std::string program = SPREADSHEET_READER;
  std::string path = file.string();
  std::string memory = "4294967296";
  char* argv[] = {program.data(), path.data(), memory.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Seeded, so that every run sees the same damage: a few bytes changed, some
// of them to 0xFF pairs (the largest lengths and counts), and at times the
// file cut short.
std::string Mutated(const std::string& original, std::mt19937& random)
{
  std::string bytes = original;
  const int changes = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < changes; ++i) {
    const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 2)(random);
    if (random() % 2) {
      bytes[at] = char(0xFF);
      bytes[at + 1] = char(0xFF);
    } else {
      bytes[at] = char(random());
    }
  }
  if (random() % 5 == 0)
    bytes.resize(std::uniform_int_distribution<size_t>(1, bytes.size())(random));
  return bytes;
}

} // namespace

// Every damaged copy of a real workbook opens the window with its sheets or
// a notice; the reader ends normally for each (a sanitizer's report would
// end it with its own status).
TEST(DamagedWorkbook, GivesTheCellsOrANoticeForEveryMutatedCopy)
{
  ViewerApp();
  TempDir dir;
  const fs::path sources = dir.Path() / "sources";
  fs::create_directory(sources);
  WriteXls(sources / "fixture.xls", {{"Umsatz", {{std::string("Monat"), 12.5}}}, {"第二", {{42.0}}}});
  WriteWorkbookWithSpreadsheetProgram(sources / "book.xls");
  WriteWorkbookWithSpreadsheetProgram(sources / "book.xlsx");
  WriteWorkbookWithSpreadsheetProgram(sources / "book.ods");
  WriteFile(sources / "list.csv", "a,\"b, with comma\"\r\n1,\"say \"\"hi\"\"\nnext line\"\n");
  std::mt19937 random(15);
  for (const auto& source : fs::directory_iterator(sources)) {
    const std::string original = Bytes(source.path());
    for (int copy = 0; copy < 50; ++copy) {
      const fs::path path = dir.Path() / (std::to_string(copy) + "-" + source.path().filename().string());
      WriteFile(path, Mutated(original, random));
      SCOPED_TRACE(path.filename().string());
      const int status = ReaderStatus(path);
      EXPECT_TRUE(status == int(ReaderOutcome::Read) || status == int(ReaderOutcome::NotAWorkbook))
          << "status " << status;
      WorkbookWindow window(QString::fromStdString(path.string()));
      AwaitRead(window);
      EXPECT_EQ(window.windowTitle(), QStringLiteral("MicroSoft Excel - ") + QString::fromStdString(path.filename().string()));
      EXPECT_NE(window.Sheets() != nullptr, window.Notice() != nullptr);
      if (status == int(ReaderOutcome::Read)) {
        EXPECT_NE(window.Sheets(), nullptr);
      }
      fs::remove(path);
    }
  }
}

// Where a record's data begins in a workbook that WriteXls wrote: its
// stream starts in the file's third sector.
size_t RecordData(const std::string& file, uint16_t type)
{
  auto get16 = [&](size_t at) { return uint16_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8); };
  size_t at = 1024;
  while (get16(at) != type)
    at += 4 + get16(at + 2);
  return at + 4;
}

// Lengths that made FreeXL read far past its buffers: a directory entry
// claiming a name longer than the entry, a record more bytes than the
// stream holds, texts longer than their records, a text cell naming a
// shared string that is not there. Such a workbook is refused before
// FreeXL sees it.
TEST(DamagedWorkbook, RefusesAnXlsWhoseLengthsRunPastTheirRoom)
{
  ViewerApp();
  TempDir dir;
  const struct {
    const char* Name;
    std::function<size_t(const std::string&)> At;
    size_t Bytes;
  } cases[] = {
      // The directory is the last sector; its first entry's name length
      // sits at 64.
      {"long entry name.xls", [](const std::string& file) { return file.size() - 512 + 64; }, 2},
      {"long record.xls", [](const std::string&) { return 1024 + 2; }, 2},
      {"long sheet name.xls", [](const std::string& file) { return RecordData(file, 0x0085) + 6; }, 1},
      {"long shared string.xls", [](const std::string& file) { return RecordData(file, 0x00FC) + 8; }, 2},
      {"missing shared string.xls", [](const std::string& file) { return RecordData(file, 0x00FD) + 6; }, 2},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.Path() / c.Name;
    WriteXls(path, {{"Sheet1", {{std::string("text"), 1.0}}}});
    std::string bytes = Bytes(path);
    const size_t at = c.At(bytes);
    for (size_t i = 0; i < c.Bytes; ++i)
      bytes[at + i] = char(0xFF);
    WriteFile(path, bytes);
    EXPECT_EQ(ReaderStatus(path), int(ReaderOutcome::NotAWorkbook)) << c.Name;
    WorkbookWindow window(QString::fromStdString(path.string()));
    AwaitRead(window);
    ASSERT_NE(window.Notice(), nullptr) << c.Name;
    EXPECT_EQ(window.Notice()->text(),
              QStringLiteral("The file \"%1\" is not a workbook that can be read.").arg(c.Name));
  }
}
