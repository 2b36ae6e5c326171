#include "addin/items/meeting_item_behaviour.h"

#include <algorithm>
#include <optional>

#include "addin/inspectors/own_window_close.h"
#include "addin/items/item_wrapper.h"
#include "addin/items/wrapper_busy_scope.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::items {

namespace {


// An exact comparison of a name with one read now; a name that cannot be
// read is nobody's.
template <class Read>
bool SameMeetingName(const std::optional<std::string>& name, Read read) {
  if (!name) return false;
  return ValueOr([&] { return read() == *name; }, false);
}

// The text of the meeting's error report: the standard one, without the
// procedure's name in front.
std::string MeetingErrorText(const AutomationError& error) {
  return error.Source() + "\n" + std::to_string(error.Number()) + "\t" + error.Description();
}

}  // namespace

bool MeetingItemBehaviour::HandleEvent(ItemWrapper& wrapper, std::string_view event, Args&) const {
  if (EqualsNoCase(event, "Open")) {
    OpenRequest(wrapper);
  } else if (EqualsNoCase(event, "Close")) {
    CloseRequest(wrapper);
  }
  // The request's other events are not the wrapper's concern, and its Open
  // and Close never cancel.
  return true;
}

void MeetingItemBehaviour::OpenRequest(ItemWrapper& wrapper) const {
  // Showing the request from inside its own Open raises the Open again: the
  // inner one has nothing to add.
  const WrapperBusyScope busy(busy_, wrapper);
  if (!busy.Entered()) return;

  const Variant meeting = wrapper.Item();
  if (!meeting.HoldsObject()) return;
  Try([&] { CallMember(meeting, "Display"); });
  Variant appointment = Variant::Nothing();
  Try([&] { appointment = CallMember(meeting, "GetAssociatedAppointment", {Variant(false)}); });
  if (!appointment.HoldsObject()) return;
  if (BelongsToCurrentUser(meeting, appointment)) Try([&] { n_.SyncPublicCopy(appointment); });
}

bool MeetingItemBehaviour::BelongsToCurrentUser(const Variant& meeting, const Variant& appointment) const {
  std::optional<std::string> user;
  Try([&] { user = n_.CurrentUserName(); });
  Variant store = Variant::Nothing();
  Try([&] { store = n_.InfoStoreOf(meeting); });
  // A request whose store cannot be found is taken as the user's own.
  if (!store.HoldsObject()) return true;
  if (!SameMeetingName(user, [&] { return n_.StoreUserName(store); })) return false;
  if (!SameMeetingName(user, [&] { return n_.SentRepresentingName(meeting); })) return false;
  return SameMeetingName(user, [&] {
    const std::string storeId = GetMember(GetMember(appointment, "Parent"), "StoreID").ToString();
    return n_.StoreOwnerName(storeId);
  });
}

void MeetingItemBehaviour::CloseRequest(ItemWrapper& wrapper) const {
  // The close of the request's own window made below raises the Close again.
  const WrapperBusyScope busy(busy_, wrapper);
  if (!busy.Entered()) return;

  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  const Variant window = wrapper.Window();
  const Variant me(wrapper.shared_from_this());
  const std::optional<AutomationError> failed = CaughtError([&] {
    n.close.CloseItem(me);
    wrapper.ShutDownWrapper();
  });
  if (!failed) return;
  runtime::ShowMessage(n.boxes, MeetingErrorText(*failed));
  // The request's own window, which the close was about; another item's
  // window, and what the user typed, are left alone.
  inspectors::CloseOwnWindow(n.tracer, window);
  wrapper.ShutDownWrapper();
}

}  // namespace qv::items
