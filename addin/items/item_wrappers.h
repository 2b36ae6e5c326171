#pragma once
// Making item wrappers by class name, as the item-window routing asks for
// them: a new, unbound wrapper of "clsContactItem" ... "clsMailItem", made
// with the session's handlers; Nothing for any other name.
#include <string>

#include "addin/inspectors/item_wrapper_factory.h"
#include "addin/items/item_event_handlers.h"
#include "platform/automation/variant.h"

namespace qv::items {

class ItemWrappers : public inspectors::ItemWrapperFactory {
 public:
  explicit ItemWrappers(const ItemWrapperNeighbours& neighbours) : n_(neighbours) {}

  Variant NewItemWrapper(const std::string& className) override;

 private:
  ItemWrapperNeighbours n_;
};

}  // namespace qv::items
