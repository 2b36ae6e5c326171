#include "addin/items/item_wrapper_kinds.h"

#include <array>

namespace qv::items {

namespace {

// What most classes answer, as the wrapper of an editable item of a system
// folder: the Open, change, Write and Close road with its state.
constexpr std::uint64_t kEditableWrapperMembers =
    member::ShutDown | member::EventManager | member::NewItem | member::FieldChanges | member::ScriptControl |
    member::OpenEvent | member::ControlEvents | member::AssociatedAlias | member::UpdateLinks | member::Controls |
    member::PropertyChange | member::Write | member::ItemChanged | member::KillItem | member::Associated;
// The item window's command bar and the stored view-control height.
constexpr std::uint64_t kWindowBarMembers = member::ViewControlHeight | member::QVCommandBar;
// What the public copies share: they lead to the personal item and are not
// written as system records.
constexpr std::uint64_t kPublicCopyMembers = member::AssociatedAlias | member::UpdateLinks | member::Controls |
                                             member::PropertyChange | member::Write | member::ItemChanged |
                                             member::KillItem | member::Associated | kWindowBarMembers;

// Read across: class, binding member, event source, accepted item class,
// members; Open: common open, association open, associated open, search
// form, saved contact; Write: common write, control events, ID written,
// relationship, user name, save, NewItem kept; Send: common send; Close:
// save, common close; mail; the public copy's mailbox member; made with
// collections; Close reports errors.
// The one-letter names stay local to the table, so that they cannot meet
// another file's names when sources are compiled together.
constexpr std::array<ItemWrapperKind, 11> MakeItemWrapperKinds() {
  constexpr bool Y = true;
  constexpr bool N = false;
  using W = WrittenID;
  namespace m = member;
  return {{
    {"clsContactItem", "SetContactObject", "oContactItem", 40,
     kEditableWrapperMembers | kWindowBarMembers | m::ScriptGlobals | m::Body | m::RippleFields | m::AttachmentAdd,
     Y, N, Y, N, N, Y, N, W::None, N, N, N, N, N, N, N, N, nullptr, Y, N},
    {"clsDocumentItem", "SetAccountObject", "oPostItem", 0,
     kEditableWrapperMembers | kWindowBarMembers | m::AttachmentAdd,
     Y, N, N, Y, N, Y, N, W::NewItemID, N, N, Y, Y, N, Y, Y, N, nullptr, N, Y},
    {"clsMeetingItem", "SetMeetingItem", "oMeetingItem", 0, 0,
     N, N, Y, N, N, N, N, W::None, N, N, N, N, N, N, N, N, nullptr, N, N},
    {"clsAppointmentItem", "SetAppointmentObject", "oAppointmentItem", 0,
     kEditableWrapperMembers | kWindowBarMembers | m::Send | m::LinkRecipients | m::AttendeeTimer | m::SetSubject,
     Y, N, Y, N, N, Y, N, W::NewItemID, N, N, N, Y, N, Y, N, N, nullptr, N, N},
    {"clsPublicAppointments", "SetAppointmentObject", "oAppointmentItem", 0, kPublicCopyMembers | m::OpenEvent,
     N, N, Y, N, Y, N, N, W::None, N, N, N, N, N, N, N, N, "PersonalCalendarItem", N, Y},
    {"clsTaskItem", "SetTaskObject", "oTaskItem", 0,
     kEditableWrapperMembers | kWindowBarMembers | m::Send | m::LinkRecipients | m::SetSubject,
     Y, N, Y, N, N, Y, N, W::NewItemID, N, N, N, N, Y, Y, Y, N, nullptr, N, N},
    {"clsPublicTaskItem", "SetTaskObject", "oTaskItem", 0, kPublicCopyMembers,
     N, N, Y, N, Y, N, N, W::None, N, N, N, N, N, N, N, N, "PersonalTaskItem", N, Y},
    {"clsJournalItem", "SetJournalObject", "oJournalItem", 0, kEditableWrapperMembers | kWindowBarMembers,
     Y, N, Y, N, N, Y, N, W::NewItemID, N, Y, N, N, N, Y, Y, N, nullptr, N, N},
    {"clsAssociations", "SetAssociationObject", "oAssociationItem", 0,
     kEditableWrapperMembers | m::RippleFields | m::AssociationMembers,
     Y, Y, Y, N, N, Y, Y, W::NewItemID, Y, N, N, N, N, Y, N, N, nullptr, N, Y},
    {"clsPostItem", "SetPostObject", "oPostItem", 0, kEditableWrapperMembers | m::RefreshParameters,
     Y, N, Y, N, N, N, N, W::None, N, N, N, Y, N, Y, N, N, nullptr, N, Y},
    {"clsMailItem", "SetMailObject", "oMailItem", 0,
     (kEditableWrapperMembers & ~(m::NewItem | m::FieldChanges)) | kWindowBarMembers | m::MailMembers | m::Send,
     Y, N, Y, Y, N, N, N, W::None, N, N, N, N, N, N, N, Y, nullptr, N, N},
  }};
}

constexpr std::array<ItemWrapperKind, 11> kItemWrapperKinds = MakeItemWrapperKinds();

}  // namespace

std::span<const ItemWrapperKind> ItemWrapperKinds() { return kItemWrapperKinds; }

const ItemWrapperKind* FindItemWrapperKind(std::string_view className) {
  for (const auto& kind : kItemWrapperKinds) {
    if (className == kind.className) return &kind;
  }
  return nullptr;
}

std::size_t KindIndex(const ItemWrapperKind& kind) {
  return static_cast<std::size_t>(&kind - kItemWrapperKinds.data());
}

}  // namespace qv::items
