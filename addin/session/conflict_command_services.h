#pragma once
// The session's answers to "Process Conflicts"
// (addin/commands/process_conflicts_command.h): clsGeneral's store
// location, the active explorer's selection, the stores' conflict clean-up
// and the window kept on top.
#include <string>
#include <vector>

#include "addin/commands/process_conflicts_command.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/conflict_cleanup.h"

namespace qv::session {

class SessionConflictServices : public commands::ConflictServices {
 public:
  SessionConflictServices(const runtime::SessionObjects& objects, stores::ConflictCleanup& cleanup)
      : objects_(objects), cleanup_(cleanup) {}

  std::string StoreLocation() override;
  std::vector<Variant> SelectedItems() override;
  void ResolveConflict(const Variant& item) override { cleanup_.ResolveConflictMessage(item); }
  void SetWindowTopMost(const std::string& caption) override;

 private:
  const runtime::SessionObjects& objects_;
  stores::ConflictCleanup& cleanup_;
};

}  // namespace qv::session
