#pragma once

#include <functional>

// Runs the tests of a binary with its per-user data (registry store,
// settings, drive map, the viewers' sockets) in a folder of its own; setUp
// runs after the folder is in place and before the tests, tearDown after them.
int RunTestsInPrivateHome(int argc, char** argv, const std::function<void()>& setUp = {},
                          const std::function<void()>& tearDown = {});
