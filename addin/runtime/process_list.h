#pragma once
// clsProcesses: the running processes by executable name, and ending one by
// id. Made afresh by each procedure that needs it. It reads the platform
// number once, when it is made: 1 (Windows 95/98) lists the processes with
// a process snapshot, anything else (2, the NT family) through the process
// status calls, which leave out every process that cannot be opened with
// query and read rights.
//
// It ends only processes this program started (runtime::StartedProcesses):
// any other id answers False and nothing is asked of Windows.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/runtime/started_processes.h"

namespace qv {

class clsProcesses {
 public:
  struct ErrorRecord {
    std::int32_t number = 0;
    std::string source;
    std::string description;
    std::string helpFile;
    std::int32_t helpContext = 0;
  };

  explicit clsProcesses(const runtime::StartedProcesses& started);

  // "Windows 95/98" for platform 1, "Windows NT/2000" for 2, else "".
  std::string VersionString() const;
  std::int32_t VersionNumber() const { return platform_; }

  // The id of the first process whose executable's file name equals the
  // name without regard to case (a name with a folder finds nothing); -1
  // when there is none. A list that cannot be built raises its error, which
  // the last-error record keeps.
  std::int32_t GetProcessID(const std::string& applicationName);
  // Every matching id, in list order (the list is built anew).
  std::vector<std::int32_t> GetProcessIDs(const std::string& applicationName);

  // Ends the process: True when Windows accepted the termination. Does not
  // wait for the process to end. False for an id that names no process, a
  // process that cannot be opened, and any process this program did not
  // start.
  bool KillProcess(std::int32_t processId);

  // The process list of the last lookup: the id left-aligned in 20
  // characters, then the executable's file name in upper case.
  const std::vector<std::string>& ProcessList() const { return list_; }
  const ErrorRecord& LastError() const { return lastError_; }

 private:
  void BuildList();
  void SnapshotWalk();
  void StatusWalk();
  void Append(std::int32_t id, const std::string& path);

  const runtime::StartedProcesses& started_;
  std::int32_t platform_ = 0;
  std::vector<std::string> list_;
  ErrorRecord lastError_;
};

}  // namespace qv
