#include "addin/session/inspector_window_services.h"

#include "addin/runtime/message_pump.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

clsGeneral& WindowRecordGeneral(const runtime::SessionObjects& objects) {
  auto general = shell::GeneralOf(objects);
  if (!general) Raise(err::ObjectNotSet, "clsGeneral", "The session has no clsGeneral");
  return *general;
}

[[noreturn]] void InspectorServicesNotBuilt(const char* what) {
  Raise(err::ObjectNotSet, "Quorvel", std::string(what) + " is not built yet");
}

}  // namespace

void SessionFolderViewFlag::SetActivateFromFolder(bool fromFolder) {
  WindowRecordGeneral(objects_).ActivateFromFolder = fromFolder;
}

void SessionLinkMessagePump::DoEvents() { modQVL::DoEvents(tracer_); }

void RecentItemsNotBuilt::AddItemToRecentList(const std::string&, const Variant&) {
  InspectorServicesNotBuilt("The recent-items list (AddItemToRecentList)");
}

}  // namespace qv::session
