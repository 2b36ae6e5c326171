/*
 * Finds the marker message in the root folder and reads its fields, and rebuilds the Outlook bar
 * and the first explorer's command bar. The root folder is asked for afresh on each call.
 */
#include "addin/session/language_neighbours.h"

#include "addin/commandbars/outlook_bar.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

namespace {

// PR_SUBJECT as the decimal tag FindMessageByKeyField takes.
constexpr const char* kSubjectTag = "3604510";
constexpr const char* kRootMarkerSubject = "IPM.Note.Quorvel";

}  // namespace

Variant SessionRootMarker::FindRootMarker() {
  const Variant root = runtime::RequireGeneral(objects_).QuorvelFolder();
  // ClientObject's FindMessageByKeyField, which answers only while the
  // session runs: a single hidden message, as a CDO message.
  if (!objects_.ClientObject.HoldsObject()) Raise(err::ObjectNotSet, "ClientObject", "The session does not run");
  // The tag is 0x0037001E, property 0x0037 with string type 0x001E: 3604480 + 30 = 3604510.
  return search_.FindMessageByKeyField(kSubjectTag, kRootMarkerSubject, root, false, true);
}

Variant SessionRootMarker::FieldOf(const Variant& message, const std::string& name) {
  return fields_.MAPIFieldValue(message, name);
}

std::string SessionRootMarker::RootFolderName() {
  return GetMember(runtime::RequireGeneral(objects_).QuorvelFolder(), "Name").ToString();
}

void SessionLanguageBars::SetupOutlookBar(const std::string& rootFolderName, bool remove) {
  outlookBar_->SetupQuorvelBar(rootFolderName, Variant::Nothing(), Variant::Nothing(), remove);
}

// True means that the first explorer's bar was set up, false that there was no explorer to do it
// for. With three explorers only entry 1 is rebuilt.
bool SessionLanguageBars::RebuildFirstExplorerBars() {
  if (!shell_.ExplorerListExists()) return false;
  // Count is asked of the list itself, so the list must be known to exist first; a count of 0
  // stops here, before Item 1 is asked for.
  if (GetMember(shell_.ExplorerList, "Count").ToLong() < 1) return false;
  runtime::RequireAddinObject<runtime::WrapperFace>(CallMember(shell_.ExplorerList, "Item", {Variant(std::int32_t{1})}))
      .SetupQuorvelCommandBar();
  return true;
}

}  // namespace qv::session
