#pragma once
// The two-way synchronisation of the user's own Contacts folder (the
// personal folder) with the folder set's shared "Contacts" folder
// (modSync.SynchronizeContacts), the copy that makes a contact's partner in
// the other folder (CopySyncContact), and the two sync-menu procedures that
// end a contact's synchronisation and open its partner (StopSync,
// OpenSyncContact).
//
// A personal contact takes part when its user property "qvSearchKey" is
// not empty (a flagged contact). Each pair of a contact and its partner has
// a row in the state (contact_sync_state.h); a contact without a partner
// gets one, and of a pair in which either item changed since the last run
// the newer item's values are written into the other.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/sync/contact_sync_state.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kSyncKeyField = "qvSearchKey";
inline constexpr const char* kCloseContactsText =
    "Please close all Personal and Public Contact(s) before attempting to Synchronize!";
inline constexpr const char* kMissingKeyFieldText = "The field qvSearchKey must be added to your Personal Contacts Folder!";

// Whether a field of the contact map takes part: the four fields that name
// the item itself (its class, creation time, size and EntryID) never do.
// Whole names are compared without regard to case; "Class" or "ID" take
// part like any other field.
bool MappedFieldSynchronised(const std::string& outlookFieldName);
// The same for a user property, which also leaves out "Company".
bool UserPropertySynchronised(const std::string& name);

// The counters of one run, shown in its status text.
struct SyncCounts {
  long updated = 0;  // pairs brought up to date
  long failed = 0;   // pairs whose loser could not be updated
  long added = 0;    // partners made
};

// The status text of one contact of a run.
std::string SyncProgressText(long position, long count, const SyncCounts& counts);

// What the synchronisation reaches of the session. Items are mail-client
// items.
class ContactSyncNeighbours {
 public:
  virtual ~ContactSyncNeighbours() = default;
  virtual modQVL::ExecutionLog& Tracer() = 0;
  // The NameSpace's default Contacts folder; Nothing when there is none.
  virtual Variant PersonalContacts() = 0;
  // The folder set's "Contacts" (its cached copy where one is used);
  // Nothing when there is none.
  virtual Variant SharedContacts() = 0;
  virtual bool SameFolder(const Variant& a, const Variant& b) = 0;
  virtual bool FolderFieldExists(const Variant& folder, const std::string& name) = 0;
  // The "Contact Item" map: the Outlook field names and their properties, in
  // order.
  struct MappedField {
    std::string field;
    std::string property;
  };
  virtual std::vector<MappedField> ContactMap() = 0;
  // The flagged contacts of the personal folder, newest first. Raises when
  // they cannot be read (which is not the same as none).
  virtual std::vector<Variant> FlaggedContacts(const Variant& personal) = 0;
  // The same contacts, in the same order, by their EntryIDs and without
  // opening them, so that a run opens only those whose pairs the folders'
  // keys do not show unchanged (PersonalContact opens them). Nothing when
  // they cannot be listed so: FlaggedContacts then reads them. Raises as
  // FlaggedContacts does.
  virtual std::optional<std::vector<std::string>> FlaggedContactIds(const Variant& personal) {
    (void)personal;
    return std::nullopt;
  }
  // A contact of the personal folder by the EntryID FlaggedContactIds gave;
  // Nothing when it cannot be opened.
  virtual Variant PersonalContact(const std::string& entryId) {
    (void)entryId;
    return Variant::Nothing();
  }
  // A field of the item (user properties and named properties too), as
  // text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  virtual std::string ChangeKey(const Variant& item) = 0;
  virtual std::string EntryID(const Variant& item) = 0;
  // The item of that EntryID in the store of the folder set's root folder.
  virtual Variant ItemInRootStore(const std::string& entryId) = 0;
  virtual bool InDeletedItems(const Variant& item) = 0;
  // The item of the folder whose key field holds the value.
  virtual Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) = 0;
  // The first item of the folder whose PR_SEARCH_KEY is the key.
  virtual Variant FindBySearchKey(const std::string& key, const Variant& folder) = 0;
  virtual std::string FieldPrefix() = 0;
  // Whether an item window of a contact of either folder is open and shown.
  virtual bool ContactWindowShown(const Variant& personal, const Variant& shared) = 0;
  // A MAPI property (a decimal tag or a named property) of the item.
  virtual Variant ReadProperty(const Variant& item, const std::string& property) = 0;
  // Writes values into the item and saves it; raises when the save fails.
  // A value with a user-property type is written as a user property of that
  // name and type, any other as the item's field of that name.
  struct PropertyValue {
    std::string name;
    Variant value;
    std::int32_t userType = 0;
  };
  virtual void WriteProperties(const Variant& item, const std::vector<PropertyValue>& values) = 0;
  // The item's user properties: name, value and type.
  struct UserProperty {
    std::string name;
    Variant value;
    std::int32_t type = 1;
  };
  virtual std::vector<UserProperty> UserProperties(const Variant& item) = 0;
  virtual bool HasUserProperty(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                                 std::int32_t type) = 0;
  // The item's PR_LAST_MODIFICATION_TIME as a date serial.
  virtual double ModificationTime(const Variant& item) = 0;
  // The message class of the folder's default form.
  virtual std::string FolderMessageClass(const Variant& folder) = 0;
  // Makes PR_ICON_INDEX -1 (the class's own icon) when it is not, saving
  // the item.
  virtual void ResetIconIndex(const Variant& item) = 0;
  // The status window.
  virtual void ShowStatus(const std::string& caption, const std::string& text, long count) = 0;
  virtual void SetStatus(const std::string& text, long progress) = 0;
  virtual void CloseStatus() = 0;
  virtual bool CancelRequested() = 0;
  virtual void ClearCancel() = 0;
  virtual void DoEvents() = 0;
  // The product's box (title "Quorvel"); the answer.
  virtual std::int32_t Ask(const std::string& text, std::int32_t buttons) = 0;
  virtual std::string Translate(const std::string& text) = 0;
  // The active explorer's selection.
  virtual std::vector<Variant> Selection() = 0;
  // The items of a folder read in one pass, by EntryID: each one's change
  // key (as ChangeKey gives it) and its "qvSearchKey" (as FieldText gives
  // it). With `rootStore`, only for a folder of the store the folder set's
  // root lies in, where ItemInRootStore finds items. Nothing when the folder
  // cannot be read so; its items are then read one by one.
  struct ItemKeys {
    std::string changeKey;
    std::string syncKey;
  };
  using FolderKeyMap = std::unordered_map<std::string, ItemKeys>;
  virtual std::optional<FolderKeyMap> FolderKeys(const Variant& folder, bool rootStore) {
    (void)folder;
    (void)rootStore;
    return std::nullopt;
  }
};

class ContactSync {
 public:
  ContactSync(ContactSyncNeighbours& n, ContactSyncState& state) : n_(n), state_(state) {}

  // SynchronizeContacts: the contacts given (all of one folder), or, with
  // none given, every flagged personal contact. With `reset` the stored
  // state is ignored. When none are given and the personal folder was read
  // and holds no flagged contact, `reset` becomes True and the empty state
  // is stored; a read of the flagged contacts that fails changes nothing.
  // The counts of the run.
  SyncCounts SynchronizeContacts(const std::vector<Variant>* contacts, bool& reset);

  // CopySyncContact: the partner of `source` made in `target`; Nothing when
  // it could not be made. A shared copy is made beside the source and moved;
  // when the move fails the copy beside the source is removed, so that no
  // second flagged personal contact is left behind.
  Variant CopySyncContact(const Variant& source, const Variant& target);

  // StopSync: the contacts' pairs leave the state; their personal members
  // are deleted (`remove`) or unflagged.
  void StopSync(const std::vector<Variant>& contacts, bool remove);
  // OpenSyncContact: the partner of a contact of either folder opened in its
  // window; with none, the offer to synchronise the selection.
  void OpenSyncContact(const Variant& contact);

 private:
  // True when Cancel was pressed while the pair's fields were gathered:
  // nothing of the pair was written.
  bool ComparePair(const Variant& current, const Variant& partner, bool sourceIsShared, ado::Recordset& rs,
                   SyncCounts& counts);
  // Whether the pair of the current row (of the personal contact
  // `currentId`) is known unchanged from the two
  // folders' keys read at the start of the run, with no item opened: its
  // stored partner lies in the shared folder and carries "qvSearchKey", and
  // both change keys are the stored ones.
  bool KnownUnchanged(const std::string& currentId, ado::Recordset& rs,
                      const std::optional<ContactSyncNeighbours::FolderKeyMap>& personalKeys,
                      const std::optional<ContactSyncNeighbours::FolderKeyMap>& sharedKeys);
  Variant FindPartner(const Variant& current, const std::string& key, bool sourceIsShared, const Variant& target,
                      ado::Recordset& rs);
  Variant MakePartner(const Variant& current, const std::string& key, bool sourceIsShared, const Variant& target,
                      ado::Recordset& rs, SyncCounts& counts);

  ContactSyncNeighbours& n_;
  ContactSyncState& state_;
};

}  // namespace qv::sync
