#pragma once
// The eleven item wrapper classes and what each one's events call: one row
// per class, read by the one wrapper implementation (item_wrapper.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv::items {

// What a class's Write does after the common write handler.
enum class WrittenID : std::uint8_t { None, NewItemID, Item };

struct ItemWrapperKind {
  // The class's type name ("clsContactItem") and the member that binds it
  // to an item window ("SetContactObject").
  const char* className;
  const char* bindMember;
  // The Outlook item class the binding accepts (40: contacts only), 0 for
  // any item.
  std::int32_t acceptedClass;

  // Open
  bool commonOpen;       // CommonOpenEventHandler
  bool associationOpen;  // AssociationItemOpen, before the next
  bool associatedOpen;   // CommonAssociatedOpenEvent
  bool searchFormOpen;   // SearchFormItemOpen
  bool savedContact;     // ItemWasSaved on the Associated contact (public copies)
  // Write
  bool commonWrite;  // CommonWriteEventHandler
  bool raiseEvents;  // ... with the associated item's control events
  WrittenID written;
  bool relationship;  // AssociationRelationship
  bool userName;      // WriteQvUserName
  bool saveOnWrite;   // CommonSaveEventHandler
  // Send
  bool commonSend;  // CommonSendEventHandler
  // Close
  bool saveOnClose;  // CommonSaveEventHandler
  bool commonClose;  // CommonCloseEventHandler

  // The mail wrapper: its window wrapper gets its ItemID (not its Alias) and
  // hears ItemCloseEvent when the mail is sent or closed; it has OpenMail
  // and ReplyMail.
  bool mail;
  // The public copies' mailbox item (PersonalCalendarItem,
  // PersonalTaskItem), or nullptr.
  const char* personalMember;
  // Task and appointment wrappers answer SetSubject.
  bool setSubject;
};

// Every class, in the order the routing table names them.
std::span<const ItemWrapperKind> ItemWrapperKinds();
// The class of that type name (exact, as the routing names it), nullptr for
// any other name.
const ItemWrapperKind* FindItemWrapperKind(std::string_view className);
// The class's position in ItemWrapperKinds().
std::size_t KindIndex(const ItemWrapperKind& kind);

}  // namespace qv::items
