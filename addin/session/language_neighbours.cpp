#include "addin/session/language_neighbours.h"

#include "platform/automation/object.h"

namespace qv::session {

namespace {

// PR_SUBJECT as the decimal tag FindMessageByKeyField takes.
constexpr const char* kSubjectTag = "3604510";
constexpr const char* kRootMarkerSubject = "IPM.Note.Quorvel";

}  // namespace

Variant SessionRootMarker::FindRootMarker() {
  const Variant root = GetMember(objects_.General, "QuorvelFolder");
  return CallMember(objects_.ClientObject, "FindMessageByKeyField",
                    {Variant(kSubjectTag), Variant(kRootMarkerSubject), root, Variant(false), Variant(true),
                     Variant(true), Variant(""), Variant(false)});
}

Variant SessionRootMarker::FieldOf(const Variant& message, const std::string& name) {
  return fields_.MAPIFieldValue(message, name);
}

std::string SessionRootMarker::RootFolderName() {
  return GetMember(GetMember(objects_.General, "QuorvelFolder"), "Name").ToString();
}

void SessionLanguageBars::SetupOutlookBar(const std::string& rootFolderName, bool remove) {
  CallMember(objects_.ClientObject, "SetupQuorvelBar",
             {Variant(rootFolderName), Variant::Nothing(), Variant::Nothing(), Variant(remove)});
}

bool SessionLanguageBars::RebuildFirstExplorerBars() {
  if (!shell_.ExplorerListExists()) return false;
  if (GetMember(shell_.ExplorerList, "Count").ToLong() < 1) return false;
  CallMember(CallMember(shell_.ExplorerList, "Item", {Variant(std::int32_t{1})}), "SetupQuorvelCommandBar");
  return true;
}

}  // namespace qv::session
