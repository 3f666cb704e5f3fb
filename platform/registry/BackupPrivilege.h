#pragma once

// Saving a key needs the backup privilege enabled in the process. Every
// process holds it, disabled, as a user's processes do on the original
// platform; the programs never enable it, tests and tools may.
void EnableBackupPrivilege(bool Enable);
bool BackupPrivilegeEnabled();
