#pragma once
// clsPublicAppointments' own behaviour: an appointment opened in a public
// calendar of the system leads the user to the personal appointment of
// their own Calendar (see docs/addin/items.md, "The appointment wrappers").
#include <string>

#include "addin/items/appointment_item_neighbours.h"
#include "addin/items/item_class_behaviour.h"

namespace qv::items {

class PublicAppointmentClass : public ItemClassBehaviour {
 public:
  PublicAppointmentClass(AppointmentLinks& links, inspectors::ItemLinking& linking, AppointmentStores& stores)
      : links_(links), linking_(linking), stores_(stores) {}

  // A new public item is replaced by a new personal appointment (linked to
  // the contact it was opened from, with the public item's start), and a
  // public copy by its personal copy: shown in the public window's place.
  bool OpensElsewhere(ItemWrapper& wrapper) const override;
  // Every change marks the item changed, a change of the links asks for
  // the link fields; nothing is logged or handed on.
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  // A public copy that reaches its window's close is saved without asking.
  void PrepareClose(ItemWrapper& wrapper) const override;

 private:
  AppointmentLinks& links_;
  inspectors::ItemLinking& linking_;
  AppointmentStores& stores_;
};

}  // namespace qv::items
