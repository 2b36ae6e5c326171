#pragma once
// The item wrappers the item-window routing hands a new window to are made
// by their class name ("clsContactItem", "clsDocumentItem",
// "clsMeetingItem", "clsAppointmentItem", "clsPublicAppointments",
// "clsTaskItem", "clsPublicTaskItem", "clsJournalItem", "clsAssociations",
// "clsPostItem", "clsMailItem") and reached by name from then on: the
// binding member of each (SetContactObject, SetAccountObject ...), ItemID,
// Alias, KillItem, GetClassItem and the rest. The item wrappers' library
// answers this; the routing never knows their types.
#include <string>

#include "platform/automation/variant.h"

namespace qv::inspectors {

class ItemWrapperFactory {
 public:
  virtual ~ItemWrapperFactory() = default;
  // A new, unbound wrapper of that class; Nothing for a name that is no
  // item wrapper class.
  virtual Variant NewItemWrapper(const std::string& className) = 0;
};

}  // namespace qv::inspectors
