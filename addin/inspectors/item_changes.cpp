/*
 * Fails every request to clear a changed flag, without looking at its argument.
 */
#include "addin/inspectors/item_changes.h"

#include "platform/automation/error.h"

namespace qv::inspectors {

void ItemChangesNotBuilt::ClearItemChanged(const Variant&) {
  Raise(err::ObjectNotSet, "Quorvel", "The item wrappers' changed flag is not built yet");
}

}  // namespace qv::inspectors
