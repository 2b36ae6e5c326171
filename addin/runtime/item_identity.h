#pragma once
// What item field access needs of the links (addin/links): an item's safe
// item and its search key. The links implement it; a test hands in its own.
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

class ItemIdentity {
 public:
  virtual ~ItemIdentity() = default;
  // A new safe item of the item's kind bound to the item; Nothing for a CDO
  // message or an object of no known kind. With `save` True the item is
  // saved first.
  virtual Variant SafeItem(const Variant& item, bool& save) = 0;
  // The item's PR_SEARCH_KEY as hexadecimal text; empty when it has none.
  virtual std::string SearchKey(const Variant& item) = 0;
};

}  // namespace qv::runtime
