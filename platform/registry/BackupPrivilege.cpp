/*
 * Keeps one process-wide atomic flag, false at start, set and read here.
 */
#include "platform/registry/BackupPrivilege.h"

#include <atomic>

namespace {
std::atomic<bool> Enabled{false};
}

void EnableBackupPrivilege(bool Enable) { Enabled = Enable; }

bool BackupPrivilegeEnabled() { return Enabled; }
