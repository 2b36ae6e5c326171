/*
 * Reads the store location and the explorer's selection for the conflict command and passes the
 * window request on to the window functions.
 */
#include "addin/session/conflict_command_services.h"

#include "addin/runtime/win_api.h"
#include "platform/automation/object.h"

namespace qv::session {

std::string SessionConflictServices::StoreLocation() { return runtime::RequireGeneral(objects_).SetupAs(); }

// The client's collection counts from 1, so three selected items are read as 1, 2 and 3. They are
// copied into a vector first, so later changes to the selection do not shift the list.
std::vector<Variant> SessionConflictServices::SelectedItems() {
  std::vector<Variant> items;
  const Variant selection = GetMember(CallMember(objects_.Application, "ActiveExplorer"), "Selection");
  const long count = GetMember(selection, "Count").ToLong();
  for (long i = 1; i <= count; ++i) items.push_back(CallMember(selection, "Item", {Variant::Long(i)}));
  return items;
}

void SessionConflictServices::SetWindowTopMost(const std::string& caption) { modWinAPI::SetWindowTopMost(caption); }

}  // namespace qv::session
