#pragma once
// What item field access needs of the item-window routing
// (addin/inspectors): the live wrapper an item is open in. The inspectors
// implement it; a test hands in its own.
#include "platform/automation/variant.h"

namespace qv::runtime {

class OpenItems {
 public:
  virtual ~OpenItems() = default;
  // The wrapper the item is open in, looked up by EntryID and, unless the
  // switch is True, by search key; Nothing when it is not open.
  virtual Variant WrapperOf(const Variant& item, bool& entryIdOnly) = 0;
};

}  // namespace qv::runtime
