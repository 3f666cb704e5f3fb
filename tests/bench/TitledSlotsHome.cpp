/*
 * Points the XDG data, config and runtime variables into the temporary folder before any registry
 * is opened, then gives each job console slot from 1 to SlotCount a Title of "Function " and its
 * letter.
 */
#include "tests/bench/TitledSlotsHome.h"

#include <cstdlib>
#include <string>

#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"

TTitledSlotsHome::TTitledSlotsHome()
{
  setenv("XDG_DATA_HOME", (FDir.Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (FDir.Path() / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", FDir.Path().c_str(), 1);
  TRegistry reg;
  for (int slot = 1; slot <= SlotCount; ++slot) {
    MakeSureOfSlotKey(reg, JobConsoleRootKey, slot);
    reg.WriteString("Title", std::string("Function ") + SlotLetter(slot));
    reg.CloseKey();
  }
}
