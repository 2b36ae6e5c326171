#include "addin/items/item_wrapper_kinds.h"

#include <array>

namespace qv::items {

namespace {

// Read across: class, binding member, accepted item class; Open: common
// open, association open, associated open, search form, saved contact;
// Write: common write, control events, ID written, relationship, user name,
// save; Send: common send; Close: save, common close; mail; the public
// copy's mailbox member; SetSubject.
// The one-letter names stay local to the table, so that they cannot meet
// another file's names when sources are compiled together.
constexpr std::array<ItemWrapperKind, 11> MakeItemWrapperKinds() {
  constexpr bool Y = true;
  constexpr bool N = false;
  using W = WrittenID;
  return {{
    {"clsContactItem", "SetContactObject", 40,  //
     Y, N, Y, N, N, Y, N, W::Item, N, N, Y, N, Y, N, N, nullptr, N},
    {"clsDocumentItem", "SetAccountObject", 0,  //
     Y, N, N, Y, N, Y, N, W::NewItemID, N, N, Y, N, Y, Y, N, nullptr, N},
    {"clsMeetingItem", "SetMeetingItem", 0,  //
     N, N, Y, N, N, N, N, W::None, N, N, N, N, N, N, N, nullptr, N},
    {"clsAppointmentItem", "SetAppointmentObject", 0,  //
     Y, N, Y, N, N, Y, N, W::NewItemID, N, N, N, N, Y, N, N, nullptr, Y},
    {"clsPublicAppointments", "SetAppointmentObject", 0,  //
     N, N, Y, N, Y, N, N, W::None, N, N, N, N, N, N, N, "PersonalCalendarItem", N},
    {"clsTaskItem", "SetTaskObject", 0,  //
     Y, N, Y, N, N, Y, N, W::NewItemID, N, N, N, Y, Y, Y, N, nullptr, Y},
    {"clsPublicTaskItem", "SetTaskObject", 0,  //
     N, N, Y, N, Y, N, N, W::None, N, N, N, N, N, N, N, "PersonalTaskItem", N},
    {"clsJournalItem", "SetJournalObject", 0,  //
     Y, N, Y, N, N, Y, N, W::NewItemID, N, Y, N, N, Y, Y, N, nullptr, N},
    {"clsAssociations", "SetAssociationObject", 0,  //
     Y, Y, Y, N, N, Y, Y, W::NewItemID, Y, N, N, N, Y, N, N, nullptr, N},
    {"clsPostItem", "SetPostObject", 0,  //
     Y, N, Y, N, N, N, N, W::None, N, N, N, N, Y, N, N, nullptr, N},
    {"clsMailItem", "SetMailObject", 0,  //
     Y, N, Y, Y, N, N, N, W::None, N, N, N, N, N, N, Y, nullptr, N},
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
