#pragma once
// The public copies of personal appointments and tasks
// (ClientObject.SyncPublicCopy): an appointment of the user's own Calendar or
// a task of the user's own Tasks gets a copy in the folder set's
// "Appointments" or "Tasks" folder, found again by the item's search key,
// which the copy carries in its user property "qvSearchKey". On the way the
// item is linked to the contacts and users among its recipients.
//
// Callers: the session's change handlers of the user's Calendar and Tasks,
// the item window's close, the meeting wrapper's open (all through
// inspectors::PublicCopySync) and ClientObject's member.
//
// What a copy run may remove is held tight: never the item itself, only
// items of the target folder's own kind (appointments in "Appointments",
// tasks in "Tasks") and only those the current user may delete there (the
// folder's access list). The search key that finds them travels with items
// other people send, so it alone decides nothing. The new copy is made
// before the earlier ones go, so a copy that fails leaves the earlier one;
// a copy that cannot be moved into the target folder is removed again.
#include <string>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::sync {

// The parameters and session values the copies read.
class PublicCopySettings {
 public:
  virtual ~PublicCopySettings() = default;
  // "Copy {<alias>} to Public Folder for User Only" (default False), read
  // without creating it.
  virtual bool CopyForUserOnly(const std::string& alias) = 0;
  // "Link Appointments" or "Link Tasks" (default True).
  virtual bool LinkRecipients(const std::string& alias) = 0;
  // The alias the system folder aliases give the users' folder.
  virtual std::string UsersAlias() = 0;
  // clsGeneral.SetupAs: the store location ("Exchange", "PST" ...).
  virtual std::string StoreLocation() = 0;
  // The user-property prefix ("qv").
  virtual std::string FieldPrefix() = 0;
};

// The people the owner tests compare: the current user and what an item
// says of its sender and owner.
class PublicCopyPeople {
 public:
  virtual ~PublicCopyPeople() = default;
  // The current user's Name and Address (SafeCurrentUser).
  virtual std::string CurrentUserName() = 0;
  virtual std::string CurrentUserAddress() = 0;
  // GetSentRepresentingName and GetTaskOwner of a safe item.
  virtual std::string SentRepresentingName(const Variant& safeItem) = 0;
  virtual std::string TaskOwner(const Variant& safeItem) = 0;
  // The EntryID of the user's default Calendar; empty when it cannot be read.
  virtual std::string DefaultCalendarId() = 0;
};

// The contacts and links.
class PublicCopyLinks {
 public:
  virtual ~PublicCopyLinks() = default;
  // FindContactByEMailAddress(address, alias); Nothing when none.
  virtual Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) = 0;
  // AddLink(item, found), AddPrimaryLinks(item, found), LinkUsers(item,
  // ForceLink True).
  virtual void Link(const Variant& item, const Variant& found) = 0;
  // HasSystemLinks(item, skipUsers).
  virtual bool HasSystemLinks(const Variant& item, bool skipUsers) = 0;
  // UpdateQvLinks(item, False, False): the link fields rebuilt and saved.
  virtual void UpdateQvLinks(const Variant& item) = 0;
  // FormFieldValue(item, name) as text; WriteUserProperty(item, name, text).
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
};

// The folders of the set and the rights on them.
class PublicCopyFolders {
 public:
  virtual ~PublicCopyFolders() = default;
  // GetFolderByAlias: the client folder; Nothing.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // GetAliasByFolder: "" outside the set.
  virtual std::string AliasOfFolder(const Variant& folder) = 0;
  // IsPublicStore, and GetPublicFolder of a folder there.
  virtual bool IsPublicStore(const Variant& folder) = 0;
  virtual Variant PublicFolder(const Variant& folder) = 0;
  // MessageCanDelete for this item, from its folder's access list.
  virtual bool MayDelete(const Variant& item) = 0;
};

struct PublicCopyNeighbours {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  PublicCopySettings& settings;
  PublicCopyPeople& people;
  PublicCopyLinks& links;
  PublicCopyFolders& folders;
  // Safe items and search keys; the item found again by its EntryID; the
  // wrapper an item is open in; the key-field search of the target folder.
  runtime::ItemIdentity& identity;
  runtime::ItemLookup& lookup;
  runtime::OpenItems& openItems;
  stores::MessageSearch& search;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
};

// The properties of a safe item the owner test reads.
inline constexpr std::int32_t kPrSenderName = 0x0C1A001E;
inline constexpr std::int32_t kPrSenderEmailAddress = 0x0C1F001E;
inline constexpr std::int32_t kPrSentRepresentingEmailAddress = 0x0065001E;

class PublicCopies : public inspectors::PublicCopySync {
 public:
  explicit PublicCopies(const PublicCopyNeighbours& neighbours) : n_(neighbours) {}
  PublicCopies(const PublicCopies&) = delete;
  PublicCopies& operator=(const PublicCopies&) = delete;

  // ClientObject.SyncPublicCopy(oItem, bDoSync, bCheckJournalEntry): always
  // False. `doSync` comes back True, or False when the item concerns one
  // user only; `checkJournalEntry` is neither read nor written.
  bool Sync(const Variant& item, bool& doSync);
  // The same with the busy flag of another ClientObject instance: the one
  // a script or another program made keeps its own.
  bool Sync(const Variant& item, bool& doSync, bool& busy);
  // The callers' face: the same, the flags' final values dropped.
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) override;

  // The run in progress: a call that arrives meanwhile is refused.
  bool Busy() const { return busy_; }

 private:
  struct Run;
  void Steps(Run& run, bool& doSync);
  bool OwnerTestStops(Run& run);
  void LinkRecipients(Run& run);
  void LinkFound(Run& run, const std::string& address, bool usersOnly);
  // The items of the target folder found by that key field, which a run
  // may remove: of the folder's kind, neither the item itself nor `keep`,
  // and deletable by the current user.
  std::vector<Variant> RemovableCopies(Run& run, const std::string& keyField, const std::string& keep);
  // Deletes the copies; with `report`, each failure shows the deletion box.
  void Remove(const std::vector<Variant>& copies, bool report);
  Variant MakeCopy(Run& run);
  void TracePoint(const std::string& name);

  PublicCopyNeighbours n_;
  bool busy_ = false;
};

}  // namespace qv::sync
