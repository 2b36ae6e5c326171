/*
 * Looks clsGeneral up again on each call, so a read without it gives Nothing, while a set raises
 * ObjectNotSet rather than dropping the folder silently.
 */
#include "addin/shell/general_root.h"

#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"

namespace qv::shell {

Variant GeneralRoot::QuorvelFolder() {
  auto general = GeneralOf(objects_);
  return general ? general->QuorvelFolder() : Variant::Nothing();
}

void GeneralRoot::SetQuorvelFolder(const Variant& folder) {
  auto general = GeneralOf(objects_);
  if (!general) Raise(err::ObjectNotSet, "clsGeneral", "The session state object is not made yet");
  general->SetQuorvelFolder(folder);
}

}  // namespace qv::shell
