#pragma once

#include "tests/support/TempDir.h"

// The job console's benchmarks keep their registry and settings in a folder
// of their own, never the user's, with every slot titled so that no
// first-start settings window comes up; programs they start find it too.
class TTitledSlotsHome {
public:
  TTitledSlotsHome();

private:
  TempDir FDir;
};
