#include "addin/items/public_appointment_class.h"

#include "addin/items/item_wrapper.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

bool PublicAppointmentClass::OpensElsewhere(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  if (GetMember(item, "EntryID").ToString().empty()) {
    // Made before anything else: when it cannot be made the public window
    // opens as it is.
    Variant personal = stores_.NewPersonalAppointment();
    const Variant& associated = wrapper.AssociatedItem();
    if (associated.HoldsObject() &&
        ValueOr([&] { return vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*"); }, false)) {
      Try([&] { linking_.AddLink(personal, associated); });
      Try([&] { linking_.AddPrimaryLinks(personal, associated); });
      Try([&] { links_.LinkUsers(personal, true); });
    }
    // The start the user chose in the public calendar, also for an
    // appointment made from a contact.
    Try([&] { LetMember(personal, "Start", GetMember(item, "Start")); });
    Try([&] { CallMember(personal, "Display"); });
    Try([&] { wrapper.Neighbours().window.DoEvents(Variant(true)); });
    return true;
  }
  if (wrapper.personalItem.HoldsObject()) {
    Try([&] { CallMember(wrapper.personalItem, "Display"); });
    return true;
  }
  return false;
}

bool PublicAppointmentClass::NotesChange(ItemWrapper& wrapper, const std::string& name, bool) const {
  if (vb::LCase(name) == "links") wrapper.updateLinks = true;
  wrapper.itemChanged = true;
  return false;
}

void PublicAppointmentClass::PrepareClose(ItemWrapper& wrapper) const { wrapper.itemChanged = false; }

}  // namespace qv::items
