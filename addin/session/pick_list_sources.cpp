/*
 * Joins the pick lists and the list loaders by forwarding their requests to the session's own
 * objects. Both classes look up "PickLists" in the same loaded system folder aliases but treat an
 * empty answer differently: SessionListNeighbours raises, while SessionPickListSources returns
 * Nothing from its search.
 */
#include "addin/session/pick_list_sources.h"

#include "addin/runtime/message_pump.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

bool SessionListNeighbours::ExplorerShown() {
  return GetMember(GetMember(objects_.Application, "Explorers"), "Count").ToLong() > 0;
}

std::string SessionListNeighbours::PickListFolderAlias() {
  const std::string alias = loaded_.SystemFolderAliases.Alias("PickLists");
  if (alias.empty()) {
    throw AutomationError(5, "System Folder Aliases", "The system folder aliases name no folder for \"PickLists\".");
  }
  return alias;
}

void SessionListNeighbours::Pump() { modQVL::DoEvents(tracer_); }

void SessionPickListSources::LoadFromFolder(Variant& control, const std::string& alias, const std::string& boundColumn,
                                            bool sorted, const std::string& restrict, std::string& dataColumn) {
  // A local copy, so that nothing Load does to its filter argument can reach the caller's
  // restrict.
  std::string filter = restrict;
  lists_.Folders().Load(Variant::Nothing(), control, alias, boundColumn, sorted, filter, dataColumn);
}

void SessionPickListSources::LoadFromItem(Variant& control, const std::string& pickList, bool sorted,
                                          const std::string& restriction) {
  lists_.PickLists().LoadFromItem(control, pickList, sorted, Variant::Nothing(), restriction, Variant::Nothing());
}

Variant SessionPickListSources::FindPickList(const std::string& pickList) {
  // Asked before the loaders are touched: an empty alias ends the search here with Nothing.
  if (loaded_.SystemFolderAliases.Alias("PickLists").empty()) return Variant::Nothing();
  return lists_.PickLists().FindPickList(pickList, false);
}

std::string SessionPickListSources::Prefix() { return shell_.FieldPrefix; }

}  // namespace qv::session
