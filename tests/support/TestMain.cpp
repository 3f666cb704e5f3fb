#include "tests/support/TestEnvironment.h"

// Every test binary keeps its per-user data in a folder of its own, so that
// tests never see the user's own files.
int main(int argc, char** argv) { return RunTestsInPrivateHome(argc, argv); }
