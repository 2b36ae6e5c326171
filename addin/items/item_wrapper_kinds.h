#pragma once
// The eleven item wrapper classes, what each one answers by name and what
// its events call: one row per class, read by the one wrapper implementation
// (item_wrapper.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>


namespace qv::items {

// What a class's Write does after the common write handler.
enum class WrittenID : std::uint8_t { None, NewItemID, Item };

// The members and item events a class has, beside those every class has
// (ItemID, Alias, GetClassItem, its binding member, Open and Close). Other
// subsystems reach wrappers by name: a class without a member does not take
// part in what reads it (the caller's step fails and is passed over).
namespace member {
inline constexpr std::uint64_t ShutDown = 1ULL << 0;
inline constexpr std::uint64_t ScriptGlobals = 1ULL << 1;
inline constexpr std::uint64_t Body = 1ULL << 2;
inline constexpr std::uint64_t RippleFields = 1ULL << 3;
inline constexpr std::uint64_t EventManager = 1ULL << 4;
inline constexpr std::uint64_t NewItem = 1ULL << 5;
inline constexpr std::uint64_t FieldChanges = 1ULL << 6;
inline constexpr std::uint64_t ScriptControl = 1ULL << 7;
inline constexpr std::uint64_t OpenEvent = 1ULL << 8;
inline constexpr std::uint64_t ControlEvents = 1ULL << 9;
inline constexpr std::uint64_t AssociatedAlias = 1ULL << 10;
inline constexpr std::uint64_t UpdateLinks = 1ULL << 11;
inline constexpr std::uint64_t AttachmentAdd = 1ULL << 12;  // the item event
inline constexpr std::uint64_t Controls = 1ULL << 13;
// PropertyChange and CustomPropertyChange, the item events.
inline constexpr std::uint64_t PropertyChange = 1ULL << 14;
inline constexpr std::uint64_t Write = 1ULL << 15;  // the item event
inline constexpr std::uint64_t ItemChanged = 1ULL << 16;
inline constexpr std::uint64_t KillItem = 1ULL << 17;
inline constexpr std::uint64_t ViewControlHeight = 1ULL << 18;
inline constexpr std::uint64_t QVCommandBar = 1ULL << 19;
inline constexpr std::uint64_t Associated = 1ULL << 20;
inline constexpr std::uint64_t RefreshParameters = 1ULL << 21;
// SaveSentMessageFolder, OpenMail, AutoSave, SearchForm, Links, ReplyMail,
// AskCopy and QuorvelItem.
inline constexpr std::uint64_t MailMembers = 1ULL << 22;
inline constexpr std::uint64_t Send = 1ULL << 23;  // the item event
inline constexpr std::uint64_t LinkRecipients = 1ULL << 24;
inline constexpr std::uint64_t AttendeeTimer = 1ULL << 25;  // cTimer_Timer
inline constexpr std::uint64_t SetSubject = 1ULL << 26;
// OpenLink and xVerifyAssociation.
inline constexpr std::uint64_t AssociationMembers = 1ULL << 27;
}  // namespace member

struct ItemWrapperKind {
  // The class's type name ("clsContactItem"), the member that binds it to an
  // item window ("SetContactObject") and the variable its item events are
  // named after in the trace ("oContactItem": "oContactItem_Open").
  const char* className;
  const char* bindMember;
  const char* sourceName;
  // The Outlook item class the binding accepts (40: contacts only), 0 for
  // any item.
  std::int32_t acceptedClass;
  // The member:: bits of what the class has.
  std::uint64_t members;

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
  // The Write leaves NewItem as it was (it is not the end of the first save
  // for this class).
  bool keepsNewItem;
  // Send
  bool commonSend;  // CommonSendEventHandler
  // Close
  bool saveOnClose;  // CommonSaveEventHandler
  bool commonClose;  // CommonCloseEventHandler

  // The mail wrapper: its window wrapper gets its ItemID (not its Alias) and
  // hears ItemCloseEvent when the mail is sent or closed.
  bool mail;
  // The public copies' mailbox item (PersonalCalendarItem,
  // PersonalTaskItem), or nullptr.
  const char* personalMember;
  // Made with empty FieldChanges and RippleFields collections (the contact
  // wrapper); the other classes get their FieldChanges from the first
  // change noted.
  bool madeWithCollections;
  // A Close whose window caption cannot be read shows the standard error
  // text and leaves the window to the client; the other classes take such
  // a window as editable.
  bool closeReportsErrors;
  bool Has(std::uint64_t bits) const { return (members & bits) == bits; }
};

// Every class, in the order the routing table names them.
std::span<const ItemWrapperKind> ItemWrapperKinds();
// The class of that type name (exact, as the routing names it), nullptr for
// any other name.
const ItemWrapperKind* FindItemWrapperKind(std::string_view className);
// The class's position in ItemWrapperKinds().
std::size_t KindIndex(const ItemWrapperKind& kind);

}  // namespace qv::items
