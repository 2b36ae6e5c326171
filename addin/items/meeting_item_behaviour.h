#pragma once
// The meeting request's own road (clsMeetingItem). Its one task: when the
// request belongs to the current user, opening it refreshes the public copy
// of the appointment it belongs to. It hears only Open and Close, and has no
// command bar, window wrapper, form controls or links of its own.
//
// Open (nothing stops it, nothing is reported): the request is shown; its
// appointment is taken without adding it to the calendar (none: nothing
// more); the public copy is refreshed unless the store that holds the
// request belongs to someone else, the request was sent on someone else's
// behalf, or the appointment lies in another user's mailbox (names compared
// exactly; a name that cannot be read counts as another's). When the store
// of the request cannot be found, the copy is refreshed without those tests.
//
// Close: the wrapper ends (CloseItem) and lets go of the request. An error
// there is shown as "<source>", a line break, the number, a TAB and the
// description, and the request's own window is closed - never another item
// window, and never dropping the user's unsaved changes.
#include <string>
#include <string_view>
#include <vector>

#include "addin/items/item_class_behaviour.h"
#include "platform/automation/object.h"

namespace qv::items {

// What the meeting request's road asks of its neighbours.
class MeetingItemNeighbours {
 public:
  virtual ~MeetingItemNeighbours() = default;
  // The name of the profile's current user (Redemption's SafeCurrentUser).
  virtual std::string CurrentUserName() = 0;
  // The information store that holds the item (GetInfoStoreFromObject, no
  // reconnection); Nothing when none is found.
  virtual Variant InfoStoreOf(const Variant& item) = 0;
  // The user name of a store (PR_USER_NAME).
  virtual std::string StoreUserName(const Variant& store) = 0;
  // The name the request was sent on behalf of (PR_SENT_REPRESENTING_NAME,
  // read through its safe item).
  virtual std::string SentRepresentingName(const Variant& meeting) = 0;
  // The owner of the mailbox store of that StoreID (GetStoreOwnerName).
  virtual std::string StoreOwnerName(const std::string& storeId) = 0;
  // ClientObject.SyncPublicCopy(appointment, True, False): the public copy
  // of a personal appointment brought in step with it.
  virtual void SyncPublicCopy(const Variant& appointment) = 0;
};

class MeetingItemBehaviour : public ItemClassBehaviour {
 public:
  explicit MeetingItemBehaviour(MeetingItemNeighbours& neighbours) : n_(neighbours) {}
  // Open and Close as above; every other event of the request is not heard.
  bool HandleEvent(ItemWrapper& wrapper, std::string_view event, Args& args) const override;

 private:
  void OpenRequest(ItemWrapper& wrapper) const;
  void CloseRequest(ItemWrapper& wrapper) const;
  // Whether the request and its appointment are the current user's own.
  bool BelongsToCurrentUser(const Variant& meeting, const Variant& appointment) const;

  MeetingItemNeighbours& n_;
  // The wrappers whose Open or Close is running: showing the request, or
  // closing its window, from inside raises the event again.
  mutable std::vector<const ItemWrapper*> busy_;
};

}  // namespace qv::items
