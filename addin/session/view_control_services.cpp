/*
 * Gives the view controls their folder paths, link lists and tab-control wrapper by asking the
 * session's folder model, link lists and open items, keeping no state of its own beyond the
 * references.
 */
#include "addin/session/view_control_services.h"

#include "addin/controls/form_page_lookup.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

std::string SessionViewControlSources::FolderPathByAlias(const std::string& alias) {
  // A class of a freshly loaded set has its path worked out once, here.
  return model_.Directory().GetFolderPathByAlias(alias);
}

std::string SessionViewControlSources::QuorvelLinks(const Variant& item, const std::string& alias) {
  return lists_.GetQuorvelLinks(item, alias);
}

Variant SessionViewControlSources::MultiPageOf(const Variant& item) {
  const Variant found = controls::client::GetControlsClassByType(boxes_, openItems_, item, "clsMultiPage", 1);
  // The object test must come first, because Count can be read only from an object. Items count
  // from 1, so a Count of 1 is enough for the call below.
  if (!found.HoldsObject() || GetMember(found, "Count").ToLong() < 1) return Variant::Nothing();
  return CallMember(found, "Item", {Variant::Long(1)});
}

}  // namespace qv::session
