#pragma once
// The changed flag of the item-window routing as the timers' deferred
// actions ask it (runtime::ItemChanges), until the item wrappers are built:
// every request is answered with a plain error, which the deferred action
// passes over. The item-window routing replaces this class when it lands;
// the add-in's session hands it to the timers meanwhile.
#include "addin/runtime/deferred_action_neighbours.h"

namespace qv::inspectors {

class ItemChangesNotBuilt : public runtime::ItemChanges {
 public:
  // Raises 91: there are no item wrappers to clear yet.
  void ClearItemChanged(const Variant& itemOrWrapper) override;
};

}  // namespace qv::inspectors
