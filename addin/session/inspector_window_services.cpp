/*
 * Carries two requests of the item windows into the session: the folder-activation flag is set on
 * clsGeneral, and the message pump runs with the session's execution log.
 */
#include "addin/session/inspector_window_services.h"

#include "addin/runtime/message_pump.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

// Use the reference at once and do not store it: it is looked up anew for each call and is good
// only while the session keeps this clsGeneral.
clsGeneral& WindowRecordGeneral(const runtime::SessionObjects& objects) {
  auto general = shell::GeneralOf(objects);
  if (!general) Raise(err::ObjectNotSet, "clsGeneral", "The session has no clsGeneral");
  return *general;
}

}  // namespace

void SessionFolderViewFlag::SetActivateFromFolder(bool fromFolder) {
  WindowRecordGeneral(objects_).ActivateFromFolder = fromFolder;
}

void SessionLinkMessagePump::DoEvents() { modQVL::DoEvents(tracer_); }

}  // namespace qv::session
