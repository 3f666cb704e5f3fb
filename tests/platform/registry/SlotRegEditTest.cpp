/*
 * Checks the slot-regedit command-line tool against each test's own store: every call runs the
 * tool through popen, and it finds the same store because it inherits the XDG_DATA_HOME that the
 * fixture sets. The test then reads the store directly with the fixture's Get and Find to confirm
 * each value's type and bytes, the read-only flag, the deletions and the tool's exit statuses.
 */
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/registry/TRegistry.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace {

using namespace std::string_literals;
using SlotRegEditTest = RegistryFixture;

struct TRun {
  int Status;
  std::string Out;
};

// Runs slot-regedit on the test's store (the environment names it) and
// gives its exit status and standard output.
TRun RegEdit(const std::string& args)
{
  // The arguments pass through a shell, so a C++ "Brelno\\\\A" reaches the shell as Brelno\\A and
  // the tool as Brelno\A; stderr is discarded, so Out holds only standard output.
  std::string command = std::string(SLOT_REGEDIT) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe))
    out.append(buf.data(), n);
  int status = pclose(pipe);
  // A tool killed by a signal reports -1 rather than an exit code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(SlotRegEditTest, MakesTheHandMadeCases)
{
  ASSERT_EQ(RegEdit("create 'HKEY_CURRENT_USER\\Brelno\\A'").Status, 0);
  // Every case overwrites the same Title value: DWORD 0x01020304 is expected as the little-endian
  // bytes 04 03 02 01, strings carry a trailing NUL, and MULTI_SZ ends with one extra NUL.
  struct {
    std::string Args;
    std::uint32_t Type;
    std::string Data;
  } const cases[] = {
      {"set Brelno\\\\A Title REG_DWORD 0x01020304", REG_DWORD, "\x04\x03\x02\x01"s},
      {"set Brelno\\\\A Title REG_QWORD 1", REG_QWORD, "\x01\0\0\0\0\0\0\0"s},
      {"set Brelno\\\\A Title REG_EXPAND_SZ '%HOME%'", REG_EXPAND_SZ, "%HOME%\0"s},
      {"set Brelno\\\\A Title REG_SZ 'C:\\new'", REG_SZ, "C:\\new\0"s},
      {"set -e Brelno\\\\A Title REG_SZ 'a\\r\\nb\\0c'", REG_SZ, "a\r\nb\0c\0"s},
      {"set Brelno\\\\A Title REG_MULTI_SZ x y", REG_MULTI_SZ, "x\0y\0\0"s},
      {"set Brelno\\\\A Title REG_BINARY 'ff 00'", REG_BINARY, "\xff\0"s},
      {"set Brelno\\\\A Title REG_SZ", REG_SZ, ""},
      {"sethex Brelno\\\\A Title 99 4142", 99, "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    ASSERT_EQ(RegEdit(c.Args).Status, 0);
    auto value = Get("Brelno\\A", "Title");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, c.Type);
    EXPECT_EQ(value->Data, c.Data);
  }
  EXPECT_NE(RegEdit("list Brelno\\\\A").Out.find("\"Title\"  type 99  hex:4142"), std::string::npos);

  // Exit status 1 marks a refused operation, here a value wider than 32 bits and a key that does
  // not exist; 2 marks an unknown command.
  EXPECT_EQ(RegEdit("set Brelno\\\\A Title REG_DWORD 0x100000000").Status, 1);
  EXPECT_EQ(RegEdit("set Brelno\\\\Missing Title REG_SZ x").Status, 1);
  EXPECT_EQ(RegEdit("frobnicate").Status, 2);

  ASSERT_EQ(RegEdit("readonly Brelno\\\\A on").Status, 0);
  EXPECT_TRUE(Store().ReadOnly(*Find("Brelno\\A")));
  EXPECT_NE(RegEdit("list Brelno").Out.find("[A]  (read only)"), std::string::npos);
  // The value still deletes with status 0 after its key was marked read only.
  ASSERT_EQ(RegEdit("delete Brelno\\\\A Title").Status, 0);
  EXPECT_FALSE(Get("Brelno\\A", "Title"));
  ASSERT_EQ(RegEdit("delete HKCU\\\\Brelno").Status, 0);
  EXPECT_FALSE(Find("Brelno"));
  EXPECT_EQ(RegEdit("delete HKCU").Status, 1);
}

} // namespace
