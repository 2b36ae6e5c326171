/*
 * Reads the names the meeting request code asks for and returns them as text, keeping none of them
 * between calls. Nothing here catches errors, so a failed object creation or property read reaches
 * the caller.
 */
#include "addin/session/meeting_item_services.h"

#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"

namespace qv::session {

namespace {

constexpr std::int32_t kMeetingStoreUserName = 0x661A001E;       // PR_USER_NAME
constexpr std::int32_t kMeetingSentRepresenting = 0x0042001E;  // PR_SENT_REPRESENTING_NAME

}  // namespace

std::string SessionMeetingItems::CurrentUserName() {
  return GetMember(Variant(CreateObject("Redemption.SafeCurrentUser")), "Name").ToString();
}

std::string SessionMeetingItems::StoreUserName(const Variant& store) {
  return stores::FieldValue(store, kMeetingStoreUserName).ToString();
}

std::string SessionMeetingItems::SentRepresentingName(const Variant& meeting) {
  bool save = false;
  // The sender is read by property tag from the safe item's Fields, not from the meeting itself;
  // save is not looked at afterwards.
  const Variant safe = identity_.SafeItem(meeting, save);
  return GetMember(safe, "Fields", {Variant::Long(kMeetingSentRepresenting)}).ToString();
}

std::string SessionMeetingItems::StoreOwnerName(const std::string& storeId) {
  // Empty when no owner is found: the name of nobody.
  const Variant name = stores_.GetStoreOwnerName(storeId);
  return name.IsEmpty() ? std::string() : name.ToString();
}

}  // namespace qv::session
