/*
 * Serves the appointment wrappers' field access and item lookup by forwarding to the session's
 * services. Field values cross as text: reads are converted to strings and writes are wrapped in a
 * Variant. Store work goes through the client's MAPI namespace, where a tagged item must pass
 * store and rights checks before it is handed out.
 */
#include "addin/session/appointment_item_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// The user's own Calendar (olFolderCalendar).
constexpr std::int32_t kApptCalendarFolder = 9;


}  // namespace

std::string SessionAppointmentFields::FieldValue(const Variant& item, const std::string& name) {
  return fields_.FormFieldValue(item, name, false).ToString();
}

void SessionAppointmentFields::WriteUserProperty(const Variant& item, const std::string& name,
                                                 const std::string& value) {
  fields_.WriteUserProperty(item, name, Variant(value));
}

std::string SessionAppointmentFields::DefaultFieldValue(const Variant& item, const std::string& alias) {
  return displayValues_.GetDefaultFieldValue(item, alias).Text();
}

Variant SessionAppointmentStores::MapiNamespace() {
  return CallMember(objects_.Application, "GetNamespace", {Variant(std::string("MAPI"))});
}

// The result is assigned in the last step, so every early return yields Nothing and the caller
// cannot tell a missing root from a foreign store or a lack of read rights.
Variant SessionAppointmentStores::TaggedItem(const std::string& entryId) {
  Variant found = Variant::Nothing();
  Try([&] {
    // The root folder's store names where the tagged item may lie; an
    // EntryID of any other store is not opened.
    const Variant root = root_.QuorvelFolder();
    if (!root.HoldsObject()) return;
    const std::string storeId = GetMember(root, "StoreID").ToString();
    if (storeId.empty()) return;
    Variant item = CallMember(MapiNamespace(), "GetItemFromID", {Variant(entryId), Variant(storeId)});
    if (!item.HoldsObject()) return;
    Variant folder = GetMember(item, "Parent");
    // Checks the folder the opened item really lies in, because the store ID above was only an
    // argument to the lookup.
    if (GetMember(folder, "StoreID").ToString() != storeId) return;
    // Only what the user may read in that folder.
    if (!rights_.ReadRights(folder).ReadItems) return;
    found = item;
  });
  return found;
}

Variant SessionAppointmentStores::NewPersonalAppointment() {
  Variant calendar = CallMember(MapiNamespace(), "GetDefaultFolder", {Variant(kApptCalendarFolder)});
  std::string messageClass;
  Try([&] { messageClass = helpers_.GetFolderMessageClass(calendar); });
  Variant items = GetMember(calendar, "Items");
  // Without a class name, Add takes no argument and the client creates the folder's default item
  // type.
  if (messageClass.empty()) return CallMember(items, "Add");
  return CallMember(items, "Add", {Variant(messageClass)});
}

}  // namespace qv::session
