#pragma once
// The process table the product looks at: the running programs by
// executable name, and requests to end them. Nothing here touches a real
// process: the table is the session's (the host enters the mail client and
// the programs it starts), and ending a process only records the request and
// takes the process out of the table.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace qv::win {

struct ProcessInfo {
  std::int32_t id = 0;
  std::string path;         // the executable's full path
  std::string name;         // its file name ("WINWORD.EXE")
  // False for a process the user may not open (another user's, a protected
  // one): it cannot be listed with its name, nor ended.
  bool accessible = true;
  // True for a process that refuses to end (the termination fails).
  bool refusesEnd = false;
};

struct EndRequest {
  std::int32_t id = 0;
  std::string name;  // "" when the id named no process
  bool accepted = false;
};

class Processes {
 public:
  // Enters a running program; returns its id (ids grow in steps of 4 from 1000).
  std::int32_t Start(std::string path, bool accessible = true);
  // In start order.
  std::vector<ProcessInfo> List() const { return table_; }
  std::optional<ProcessInfo> Find(std::int32_t id) const;
  // The first accessible process whose executable's file name equals `name`
  // without regard to case; a name with a folder finds nothing. Raises 7
  // while the table is unreadable.
  std::optional<ProcessInfo> FindByName(std::string_view name) const;
  bool SetRefusesEnd(std::int32_t id, bool refuses);

  // Records the request; an accessible process that does not refuse leaves
  // the table and the result is true. An unknown id gives false.
  bool EndProcess(std::int32_t id);
  // The process ends by itself (a program that quits): it leaves the table
  // and the end handler is told; no request is recorded. False for an
  // unknown id.
  bool Exit(std::int32_t id);

  // Every process, accessible or not, as a process snapshot lists them; the
  // listing raises 7 while the table is unreadable. Lookups by name go
  // through it too.
  std::vector<ProcessInfo> Snapshot() const;
  // Makes the listing fail, as a process list that cannot be built does, so
  // the callers' failure paths can be exercised.
  void SetUnreadable(bool unreadable) { unreadable_ = unreadable; }
  const std::vector<EndRequest>& EndRequests() const { return requests_; }
  // Told of every process that ended (the host quits when it is its own).
  void SetEndHandler(std::function<void(const ProcessInfo&)> handler) { onEnd_ = std::move(handler); }

 private:
  std::vector<ProcessInfo> table_;
  std::vector<EndRequest> requests_;
  std::function<void(const ProcessInfo&)> onEnd_;
  std::int32_t nextId_ = 1000;
  bool unreadable_ = false;
};

// The current desktop's (desktop.h).
Processes& CurrentProcesses();

}  // namespace qv::win
