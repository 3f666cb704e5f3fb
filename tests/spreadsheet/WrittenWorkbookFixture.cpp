/*
 * Produces workbooks as a real spreadsheet program writes them. A fixed Gnumeric XML workbook is
 * written next to the target and converted by the ssconvert program, which picks the output format
 * from the target's name. The source file is removed whether or not the conversion succeeds, and
 * any failure ends in std::runtime_error.
 */
#include "tests/spreadsheet/WrittenWorkbookFixture.h"

#include <fstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Three sheets: one with text, numbers, a boolean, a date-formatted number and a merged region,
// one with formulas, and one that is empty.
constexpr const char* Book = R"(<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
<gnm:SheetNameIndex><gnm:SheetName>Umsatz</gnm:SheetName><gnm:SheetName>第二</gnm:SheetName><gnm:SheetName>Leer</gnm:SheetName></gnm:SheetNameIndex>
<gnm:Sheets>
<gnm:Sheet><gnm:Name>Umsatz</gnm:Name><gnm:Cells>
<gnm:Cell Row="0" Col="0" ValueType="60">Monat</gnm:Cell>
<gnm:Cell Row="0" Col="1" ValueType="60">Betrag</gnm:Cell>
<gnm:Cell Row="1" Col="0" ValueType="60">Jänner</gnm:Cell>
<gnm:Cell Row="1" Col="1" ValueType="40">12.5</gnm:Cell>
<gnm:Cell Row="2" Col="0" ValueType="60">合并的单元格</gnm:Cell>
<gnm:Cell Row="3" Col="0" ValueType="20">TRUE</gnm:Cell>
<gnm:Cell Row="3" Col="1" ValueType="30">-7</gnm:Cell>
<gnm:Cell Row="4" Col="0" ValueType="40" ValueFormat="yyyy-mm-dd">45000</gnm:Cell>
</gnm:Cells>
<gnm:MergedRegions><gnm:Merge>A3:B3</gnm:Merge></gnm:MergedRegions>
</gnm:Sheet>
<gnm:Sheet><gnm:Name>第二</gnm:Name><gnm:Cells>
<gnm:Cell Row="0" Col="1" ValueType="40">100</gnm:Cell>
<gnm:Cell Row="2" Col="1">=B1*2</gnm:Cell>
<gnm:Cell Row="3" Col="1">="x"&amp;"y"</gnm:Cell>
<gnm:Cell Row="4" Col="1">=B1&gt;1</gnm:Cell>
<gnm:Cell Row="5" Col="1">=1/0</gnm:Cell>
</gnm:Cells></gnm:Sheet>
<gnm:Sheet><gnm:Name>Leer</gnm:Name><gnm:Cells/></gnm:Sheet>
</gnm:Sheets></gnm:Workbook>
)";

} // namespace

void ConvertWithSpreadsheetProgram(const std::filesystem::path& from, const std::filesystem::path& to)
{
  std::string program = "ssconvert";
  std::string source = from.string();
  std::string target = to.string();
  char* argv[] = {program.data(), source.data(), target.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // The child's standard error goes to /dev/null.
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", 01, 0);
  pid_t pid = 0;
  int status = 0;
  // posix_spawnp searches PATH for the program. A spawn error, a failed wait, an abnormal or
  // non-zero exit, or a missing output file each lead to the throw.
  const int failed = posix_spawnp(&pid, "ssconvert", &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !std::filesystem::exists(to))
    throw std::runtime_error("ssconvert could not write " + target);
}

void WriteWorkbookWithSpreadsheetProgram(const std::filesystem::path& path)
{
  // The source takes the target's file name with .gnumeric appended, in the same directory.
  const std::filesystem::path source = path.parent_path() / (path.filename().string() + ".gnumeric");
  std::ofstream(source) << Book;
  try {
    ConvertWithSpreadsheetProgram(source, path);
  } catch (...) {
    std::filesystem::remove(source);
    throw;
  }
  std::filesystem::remove(source);
}
