#pragma once

#include <vector>

#include <sys/types.h>

// The processes that parent started and that have not been reaped yet, from
// /proc: the viewer's reader process, for tests that hold it or watch it go.
std::vector<pid_t> ChildrenOf(pid_t parent);
