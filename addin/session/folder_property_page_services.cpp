/*
 * Answers the page hook's questions from the session's objects, the loaded parameters and the
 * start-up's findings. The state object and the CDO wrapper are looked up again at each call, so
 * an answer follows what the session holds at that moment. If one is missing the call raises, and
 * the hook turns that into its fallback.
 */
#include "addin/session/folder_property_page_services.h"

#include "addin/shell/cls_general.h"
#include "addin/session/startup_sequence.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"

namespace qv::session {

namespace {

constexpr const char* kUseFolderPropertyPage = "Use Folder Property Page";

// Gives StoreLocation and IsSessionRoot a pointer that is not null, and its shared ownership keeps
// the object alive while they use it.
std::shared_ptr<clsGeneral> PropertyPageGeneral(const runtime::SessionObjects& objects) {
  auto general = shell::GeneralOf(objects);
  if (!general) Raise(err::ObjectNotSet, "Quorvel", "The session state object is not made yet");
  return general;
}

}  // namespace

bool SessionPropertyPageNeighbours::OnLine() {
  auto cdo = stores::CdoOf(objects_);
  if (!cdo) Raise(err::ObjectNotSet, "Quorvel", "The CDO session wrapper is not made yet");
  return cdo->OnLine();
}

std::string SessionPropertyPageNeighbours::StoreLocation() { return PropertyPageGeneral(objects_)->SetupAs(); }

bool SessionPropertyPageNeighbours::UseFolderPropertyPage() { return loaded_.Flag(kUseFolderPropertyPage); }

bool SessionPropertyPageNeighbours::PropertyPageFound() { return startup_.PropertyPageAvailable(); }

Variant SessionPropertyPageNeighbours::CreatePageComponent() { return Variant(CreateObject(kPageComponentProgId)); }

bool SessionPropertyPageNeighbours::IsSessionRoot(const Variant& root) {
  return folders_.IsSameFolderOrItem(root, PropertyPageGeneral(objects_)->QuorvelFolder());
}

}  // namespace qv::session
