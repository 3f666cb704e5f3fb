#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "common/SlotKey.h"

namespace {

// The 26 slot keys as a settings window leaves them at the first start.
void MakeSlotKeys()
{
  TRegistry reg;
  for (int slot = 1; slot <= SlotCount; ++slot) {
    MakeSureOfSlotKey(reg, JobConsoleRootKey, slot);
    reg.WriteString("Title", std::string("Function ") + SlotLetter(slot));
    reg.WriteString("FileName", "");
    reg.CloseKey();
  }
}

// The 26 titles as the console window reads them when it is created: per slot
// OpenKeyReadOnly, ReadString "Title", CloseKey.
void ConsoleReadsTitles(benchmark::State& state)
{
  MakeSlotKeys();
  TRegistry reg;
  for (auto _ : state)
    for (int slot = 1; slot <= SlotCount; ++slot)
      benchmark::DoNotOptimize(ReadSlotValue(reg, JobConsoleRootKey, slot, "Title"));
  state.SetItemsProcessed(state.iterations() * SlotCount);
}
BENCHMARK(ConsoleReadsTitles)->Unit(benchmark::kMicrosecond);

// The 52 values that a settings window writes when it closes: per slot
// OpenKey, WriteString "Title" and "FileName", CloseKey.
void SettingsCloseWritesSlots(benchmark::State& state)
{
  MakeSlotKeys();
  TRegistry reg;
  for (auto _ : state)
    for (int slot = 1; slot <= SlotCount; ++slot)
      WriteSlot(reg, JobConsoleRootKey, slot, std::string("Function ") + SlotLetter(slot), "C:\\Data\\book.xls");
  state.SetItemsProcessed(state.iterations() * SlotCount * 2);
}
BENCHMARK(SettingsCloseWritesSlots)->Unit(benchmark::kMillisecond);

} // namespace

// The store lives in a temporary folder, never in the user's own data.
int main(int argc, char** argv)
{
  std::string home = (std::filesystem::temp_directory_path() / "slot-bench-XXXXXX").string();
  if (!mkdtemp(home.data()))
    return 1;
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
