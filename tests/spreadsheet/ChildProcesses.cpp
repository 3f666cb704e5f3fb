/*
 * Collects the pids listed in each thread's children file under /proc/<parent>/task; a missing
 * directory gives an empty list, because the error code keeps the iterator from throwing.
 */
#include "tests/spreadsheet/ChildProcesses.h"

#include <filesystem>
#include <fstream>
#include <string>

std::vector<pid_t> ChildrenOf(pid_t parent)
{
  std::vector<pid_t> children;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(parent) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid = 0; list >> pid;)
      children.push_back(pid);
  }
  return children;
}
