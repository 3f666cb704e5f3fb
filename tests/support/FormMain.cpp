#include <cstdlib>

#include "platform/vcl/Application.h"
#include "tests/support/TestEnvironment.h"

// The main of test binaries that drive forms: the application object exists
// before the first test and goes, with every form left, after the last.
int main(int argc, char** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunTestsInPrivateHome(
      argc, argv, [] { Application->Initialize(); }, [] { Application->Shutdown(); });
}
