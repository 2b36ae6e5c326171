/*
 * Finds what a clicked button refers to and runs the contact capture or the personal filing on it.
 * Folder answers for the capture come from the folder model and are Nothing or empty when the
 * alias has no class.
 */
#include "addin/session/contact_capture_services.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

Variant SessionContactCaptureServices::ClassFolder(const std::string& alias) {
  auto folderClass = p_.model.FolderClassByKey(alias);
  return folderClass ? folderClass->Folder() : Variant::Nothing();
}

std::string SessionContactCaptureServices::FolderItem(const std::string& alias) {
  auto folderClass = p_.model.FolderClassByKey(alias);
  return folderClass ? folderClass->FolderItem() : std::string();
}

// Climbs from the control through its bar to the window. A failed read, or one that gives no
// object, leads to the active inspector; if that fails too, the result is Nothing.
Variant SessionButtonCommandRunner::WindowItem(const Variant& control) {
  const Variant item = ValueOr(
      [&] { return GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem"); }, Variant::Nothing());
  if (item.HoldsObject()) return item;
  return ValueOr([&] { return GetMember(CallMember(objects_.Application, "ActiveInspector"), "CurrentItem"); },
                 Variant::Nothing());
}

void SessionButtonCommandRunner::RunButtonCommand(const Variant& control) {
  // A Tag that cannot be read becomes empty text and matches neither command.
  const std::string tag = vb::LCase(ValueOr([&] { return GetMember(control, "Tag").ToString(); }, std::string()));
  const bool capture = tag == "create quorvel contact";
  const bool personal = tag == "attach to personal contact";
  // Leaves before CommandBarCtrl is touched.
  if (!capture && !personal) return;
  runtime::GeneralState* general = objects_.General.get();
  const Variant before = general ? general->CommandBarCtrl : Variant::Nothing();
  if (general) general->CommandBarCtrl = control;
  Try([&] {
    if (capture) {
      // The window's mail: its sender made a contact, linked to the mail,
      // or the contact the set has of that address offered.
      mail::CaptureRequest request;
      request.findExisting = true;
      capture_.ItemToContact(WindowItem(control), request);
    } else {
      // Read inside the Try, so a failure to get the selection still reaches the restore below.
      personal_.LinkPersonalContacts(
          GetMember(CallMember(objects_.Application, "ActiveExplorer"), "Selection"));
    }
  });
  // Puts back the earlier control, not Nothing, so a nested run leaves the outer command's control
  // in place.
  if (general) general->CommandBarCtrl = before;
}

}  // namespace qv::session
