/*
 * Carries out the folder, item, window and status work that a contact synchronisation asks for,
 * and stores its state. Requests go to Outlook's object model by late-bound calls, or to the
 * session services in p_. The state is XML in a message of the personal Contacts folder, which
 * Read and Write both find through StateMessage. A few values are kept between calls: the store of
 * the last listed contacts, the Deleted Items id and the status total, so listing comes before
 * opening by id, and showing the status before updating it.
 */
#include "addin/session/contact_sync_services.h"

#include <optional>

#include "addin/links/field_mapping.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/folder.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

namespace {

constexpr std::int32_t kDefaultContacts = 10;
constexpr std::int32_t kDeletedItems = 3;
// A MAPI property tag has the property's id in its high 16 bits and the type in its low 16:
// 0x300B0102 is id 0x300B with type 0x0102, binary.
constexpr std::int32_t kPrSearchKey = 0x300B0102;
constexpr std::int32_t kPrIconIndex = 0x10800003;
// PR_SUBJECT in decimal: the state message is found by its subject.
constexpr const char* kStateSubjectTag = "3604510";
constexpr std::int32_t kStringField = 8;

// Null, Empty, an object and a failed conversion all become empty text, so callers can test and
// compare without catching. The argument is read before the call, so a GetMember that raises there
// still raises.
std::string ContactSyncText(const Variant& v) {
  if (v.IsNull() || v.IsEmpty() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}

}  // namespace

Variant SessionContactSyncServices::Namespace() {
  return CallMember(p_.objects.Application, "GetNamespace", {Variant(std::string("MAPI"))});
}

Variant SessionContactSyncServices::PersonalContacts() {
  return CallMember(Namespace(), "GetDefaultFolder", {Variant::Long(kDefaultContacts)});
}

// Falls back to the model's own folder when the store folders cannot resolve it, and gives Nothing
// only when the model has no folder for the alias.
Variant SessionContactSyncServices::SharedContacts() {
  const Variant folder = p_.model.GetFolderByAlias("Contacts");
  if (!folder.HoldsObject()) return Variant::Nothing();
  const Variant resolved = p_.storeFolders.ResolveFolder(folder);
  return resolved.HoldsObject() ? resolved : folder;
}

// A missing folder equals nothing, not even another missing folder.
bool SessionContactSyncServices::SameFolder(const Variant& a, const Variant& b) {
  if (!a.HoldsObject() || !b.HoldsObject()) return false;
  return p_.storeFolders.IsSameFolderOrItem(a, b);
}

bool SessionContactSyncServices::FolderFieldExists(const Variant& folder, const std::string& name) {
  return p_.userFields.FolderFieldExists(folder, name);
}

std::vector<sync::ContactSyncNeighbours::MappedField> SessionContactSyncServices::ContactMap() {
  std::vector<MappedField> map;
  const Variant maps = p_.loaded.FieldMaps;
  if (!maps.HoldsObject()) return map;
  Variant contact = Variant::Nothing();
  // If this read raises, contact stays Nothing and the map comes back empty.
  Try([&] { contact = CallMember(maps, "Item", {Variant(std::string("Contact Item"))}); });
  if (!contact.HoldsObject()) return map;
  for (const Variant& entry : contact.AsObject()->Enumerate()) {
    // The maps hold the entries the field mapping built; anything else is
    // passed over, as a failed read of the entry is.
    const auto* mapping = runtime::AsAddinObject<clsFieldMappingItem>(entry);
    if (!mapping) continue;
    // Both texts are read before anything is appended, so a failure leaves no half-filled entry
    // behind.
    Try([&] { map.push_back({mapping->OutLookFieldName.ToString(), mapping->CDOPropertyTag.ToString()}); });
  }
  return map;
}

// Nullopt says that the keys could not be had, while an empty map says that the folder gave no
// rows; a caller must not take one for the other. With rootStore set, a folder outside the root
// folder's store also gives nullopt.
std::optional<sync::ContactSyncNeighbours::FolderKeyMap> SessionContactSyncServices::FolderKeys(const Variant& folder,
                                                                                               bool rootStore) {
  if (!folder.HoldsObject()) return std::nullopt;
  if (rootStore) {
    const Variant root = p_.root.QuorvelFolder();
    if (!root.HoldsObject() || ContactSyncText(GetMember(root, "StoreID")) != ContactSyncText(GetMember(folder, "StoreID"))) {
      return std::nullopt;
    }
  }
  const auto rows = p_.changeKeys.FolderKeys(folder, sync::kSyncKeyField);
  if (!rows) return std::nullopt;
  FolderKeyMap keys;
  keys.reserve(rows->size());
  // Keyed by EntryID: should an id come twice, the later row replaces the earlier.
  for (const auto& row : *rows) keys[row.entryId] = {row.changeKey, row.text};
  return keys;
}

Variant SessionContactSyncServices::FlaggedItems(const Variant& personal) {
  // Raises when the folder's items cannot be read: that is no "none".
  const Variant restricted =
      CallMember(GetMember(personal, "Items"), "Restrict", {Variant(std::string("[qvSearchKey] > ''"))});
  // True sorts descending. The order belongs to this collection object, so this same object is
  // returned; a fresh Restrict would give an unsorted one.
  CallMember(restricted, "Sort", {Variant(std::string("[LastModificationTime]")), Variant(true)});
  return restricted;
}

// Lists the ids without opening the contacts. Nullopt means that this way is not open, because the
// collection is not an outlook::Items or the store has no readable id; an empty list means that no
// contact is flagged.
std::optional<std::vector<std::string>> SessionContactSyncServices::FlaggedContactIds(const Variant& personal) {
  const Variant restricted = FlaggedItems(personal);
  const auto items = restricted.HoldsObject() ? std::dynamic_pointer_cast<outlook::Items>(restricted.AsObject()) : nullptr;
  if (!items) return std::nullopt;
  // Kept for PersonalContact, which gets only an EntryID and needs the store as well.
  personalStoreId_ = ContactSyncText(GetMember(personal, "StoreID"));
  if (personalStoreId_.empty()) return std::nullopt;
  return items->EntryIds();
}

// Gives Nothing until FlaggedContactIds has noted a store. After a listing of another personal
// folder, ids are looked for in that folder's store.
Variant SessionContactSyncServices::PersonalContact(const std::string& entryId) {
  if (entryId.empty() || personalStoreId_.empty()) return Variant::Nothing();
  return p_.lookup.GetItemFromID(entryId, personalStoreId_);
}

// Opens every flagged contact up front, where FlaggedContactIds gives only ids. A contact that
// fails to open ends the whole call, as no Try stands around it.
std::vector<Variant> SessionContactSyncServices::FlaggedContacts(const Variant& personal) {
  const Variant restricted = FlaggedItems(personal);
  std::vector<Variant> contacts;
  const long count = GetMember(restricted, "Count").ToLong();
  contacts.reserve(static_cast<std::size_t>(count));
  // Outlook collections count from 1, so three contacts are items 1, 2 and 3.
  for (long i = 1; i <= count; ++i) contacts.push_back(CallMember(restricted, "Item", {Variant::Long(i)}));
  return contacts;
}

std::string SessionContactSyncServices::FieldText(const Variant& item, const std::string& name) {
  return ContactSyncText(p_.fields.FormFieldValue(item, name, true));
}

std::string SessionContactSyncServices::EntryID(const Variant& item) {
  return ContactSyncText(GetMember(item, "EntryID"));
}

// Without a root folder the store id is passed on as empty text.
Variant SessionContactSyncServices::ItemInRootStore(const std::string& entryId) {
  const Variant root = p_.root.QuorvelFolder();
  const std::string storeId = root.HoldsObject() ? ContactSyncText(GetMember(root, "StoreID")) : std::string();
  return p_.lookup.GetItemFromID(entryId, storeId);
}

bool SessionContactSyncServices::InDeletedItems(const Variant& item) {
  // The mailbox's Deleted Items keeps its EntryID: asked once, not for each
  // pair of a run.
  if (deletedItemsId_.empty()) {
    deletedItemsId_ = EntryID(CallMember(Namespace(), "GetDefaultFolder", {Variant::Long(kDeletedItems)}));
  }
  // Only the direct parent is compared: an item in a subfolder of Deleted Items gives False.
  return EntryID(GetMember(item, "Parent")) == deletedItemsId_;
}

// An empty value or a missing folder is answered with Nothing before any search is made.
Variant SessionContactSyncServices::FindByKeyField(const std::string& keyField, const std::string& value,
                                                   const Variant& folder) {
  if (value.empty() || !folder.HoldsObject()) return Variant::Nothing();
  return p_.keyFields.FindMessageByKeyField(keyField, value, folder, true, false);
}

// Searches by the MAPI search key and takes the first hit when several items carry the same key.
Variant SessionContactSyncServices::FindBySearchKey(const std::string& key, const Variant& folder) {
  if (key.empty() || !folder.HoldsObject()) return Variant::Nothing();
  const std::vector<Variant> found =
      p_.contactLookup.FindItemsByProperty(Variant::Long(kPrSearchKey), Variant(key), folder, true, true, false);
  return found.empty() ? Variant::Nothing() : found.front();
}

bool SessionContactSyncServices::ContactWindowShown(const Variant& personal, const Variant& shared) {
  const Variant inspectors = GetMember(p_.objects.Application, "Inspectors");
  const long count = GetMember(inspectors, "Count").ToLong();
  // Read once before the loop, as it is the same for every window.
  const std::string personalId = EntryID(personal);
  for (long i = 1; i <= count; ++i) {
    bool shown = false;
    // Each window is tried by itself, so one whose item or folder cannot be read is passed over
    // and the rest are still checked. shown is set last, so an early return or a failure leaves it
    // False.
    Try([&] {
      const Variant inspector = CallMember(inspectors, "Item", {Variant::Long(i)});
      const Variant folder = GetMember(GetMember(inspector, "CurrentItem"), "Parent");
      if (!SameFolder(folder, shared) && EntryID(folder) != personalId) return;
      const std::string caption = GetMember(inspector, "Caption").ToString();
      win::WindowRegistry& windows = win::CurrentWindows();
      // An inspector has no handle in this object model, so the window is looked up by its
      // caption, with no window class given; 0 means that none was found.
      const win::WindowHandle window = windows.FindWindow(std::nullopt, caption);
      shown = window != 0 && windows.IsVisible(window);
    });
    if (shown) return true;
  }
  return false;
}

Variant SessionContactSyncServices::ReadProperty(const Variant& item, const std::string& property) {
  return p_.fields.MAPIFieldValue(item, property);
}

// A userType above 0 marks a user property, anything else an Outlook field. A field that cannot be
// written is passed over, but a user property that raises ends the call before Save.
void SessionContactSyncServices::WriteProperties(const Variant& item, const std::vector<PropertyValue>& values) {
  for (const PropertyValue& v : values) {
    if (v.userType > 0) {
      p_.fields.WriteUserProperty(item, v.name, v.value, v.userType);
    } else {
      Try([&] { p_.fields.WriteOutlookField(item, v.name, v.value); });
    }
  }
  // One Save after the loop stores all the values together.
  CallMember(item, "Save");
}

std::vector<sync::ContactSyncNeighbours::UserProperty> SessionContactSyncServices::UserProperties(
    const Variant& item) {
  std::vector<UserProperty> properties;
  const Variant list = GetMember(item, "UserProperties");
  const long count = GetMember(list, "Count").ToLong();
  for (long i = 1; i <= count; ++i) {
    // A property whose name, value or type cannot be read is left out whole, so the list can be
    // shorter than Count.
    Try([&] {
      const Variant property = CallMember(list, "Item", {Variant::Long(i)});
      properties.push_back({GetMember(property, "Name").ToString(), GetMember(property, "Value"),
                            static_cast<std::int32_t>(GetMember(property, "Type").ToLong())});
    });
  }
  return properties;
}

// Outlook's Find gives Nothing for an unknown name instead of raising.
bool SessionContactSyncServices::HasUserProperty(const Variant& item, const std::string& name) {
  return CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)}).HoldsObject();
}

void SessionContactSyncServices::WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                                                   std::int32_t type) {
  p_.fields.WriteUserProperty(item, name, value, type);
}

// An automation date as a number counts days, with the time as the fraction: one hour is about
// 0.0417, so a later change gives a larger number.
double SessionContactSyncServices::ModificationTime(const Variant& item) {
  return GetMember(item, "LastModificationTime").ToDouble();
}

std::string SessionContactSyncServices::FolderMessageClass(const Variant& folder) {
  return p_.folderHelpers.GetFolderMessageClass(folder);
}

// Reads first, so that an item already at -1 is not written again. A failed read, an empty value
// or one that is no number counts as not yet reset and leads to the write.
void SessionContactSyncServices::ResetIconIndex(const Variant& item) {
  const Variant utils = p_.store.MAPIUtils();
  Variant index;
  const bool read = Try([&] { index = CallMember(utils, "HrGetOneProp", {item, Variant::Long(kPrIconIndex)}); });
  if (read && !index.IsEmpty() && ValueOr([&] { return index.ToLong(); }, 0L) == -1) return;
  CallMember(utils, "HrSetOneProp", {item, Variant::Long(kPrIconIndex), Variant::Long(-1), Variant(true)});
}

// Starts a run's status: the total is noted for SetStatus and the line translations of an earlier
// run are dropped. The window is shown last, when its caption, line, progress and cancel button
// are already set.
void SessionContactSyncServices::ShowStatus(const std::string& caption, const std::string& text, long count) {
  statusCount_ = count;
  statusLines_.Forget();
  p_.status.SetCaption(caption);
  p_.status.SetStatusLine(p_.translator.Translate(text));
  p_.status.SetProgress(0, static_cast<int>(count));
  p_.cancel.ShowCancel();
  p_.status.ShowModeless();
}

// Empty text moves only the progress and leaves the last line standing. After ShowStatus with a
// count of 40, an empty text and progress 10 show 10 of 40.
void SessionContactSyncServices::SetStatus(const std::string& text, long progress) {
  // With the log on, each line is translated as it comes, so that the log
  // shows each one with its values.
  if (!text.empty()) {
    p_.status.SetStatusLine(p_.tracer.LoggingOn ? p_.translator.Translate(text) : statusLines_.Translate(text));
  }
  p_.status.SetProgress(static_cast<int>(progress), static_cast<int>(statusCount_));
}

void SessionContactSyncServices::CloseStatus() {
  // Without a loaded window nothing happens, so closing twice does no harm.
  if (p_.status.Loaded()) p_.status.Unload();
}

void SessionContactSyncServices::DoEvents() { modQVL::DoEvents(p_.tracer); }

std::int32_t SessionContactSyncServices::Ask(const std::string& text, std::int32_t buttons) {
  return runtime::ShowMessage(p_.boxes, text, buttons);
}

// The items are copied out first, so the list stays as it was when the user selects something else
// during the run.
std::vector<Variant> SessionContactSyncServices::Selection() {
  std::vector<Variant> items;
  const Variant selection = GetMember(CallMember(p_.objects.Application, "ActiveExplorer"), "Selection");
  const long count = GetMember(selection, "Count").ToLong();
  for (long i = 1; i <= count; ++i) items.push_back(CallMember(selection, "Item", {Variant::Long(i)}));
  return items;
}

// The message's subject is the root folder's EntryID, so each root folder has its own state in the
// same personal folder. The tag 3604510 is 0x0037001E: id 0x0037 with type 0x001E, text.
Variant SessionContactSyncServices::StateMessage(const Variant& personal) {
  const Variant root = p_.root.QuorvelFolder();
  if (!root.HoldsObject()) return Variant::Nothing();
  return p_.keyFields.FindMessageByKeyField(kStateSubjectTag, EntryID(root), personal, false, true);
}

// The flags tell how far the read came: no folder, a folder without a message for this root, or
// both. Empty xml with both flags set means that the message has no such property or no readable
// text in it.
sync::SyncStateStorage::Stored SessionContactSyncServices::Read() {
  Stored stored;
  const Variant personal = PersonalContacts();
  if (!personal.HoldsObject()) return stored;
  stored.folder = true;
  const Variant message = StateMessage(personal);
  if (!message.HoldsObject()) return stored;
  stored.message = true;
  if (p_.fields.MAPIFieldExists(message, sync::kSyncXmlProperty)) {
    stored.xml = ContactSyncText(p_.fields.MAPIFieldValue(message, sync::kSyncXmlProperty));
  }
  return stored;
}

// Unlike Read, this raises when a folder or the store session is missing, so a state that was not
// kept does not pass unnoticed. The message is made on the first write for a root folder and
// reused afterwards.
void SessionContactSyncServices::Write(const std::string& xml) {
  const Variant personal = PersonalContacts();
  if (!personal.HoldsObject()) Raise(err::ObjectNotSet, "modSync", "The personal Contacts folder is not there");
  const Variant root = p_.root.QuorvelFolder();
  if (!root.HoldsObject()) Raise(err::ObjectNotSet, "clsGeneral", "No root folder is in use");
  Variant message = StateMessage(personal);
  if (!message.HoldsObject()) {
    const Variant cdo = p_.objects.CDO ? p_.objects.CDO->Session() : Variant::Nothing();
    if (!cdo.HoldsObject()) Raise(err::ObjectNotSet, "modSync", "The store session is not logged on");
    const Variant cdoFolder =
        CallMember(cdo, "GetFolder", {GetMember(personal, "EntryID"), GetMember(personal, "StoreID")});
    // The first argument is the subject and has to be the same EntryID that StateMessage searches
    // for; otherwise the next Read would not find the message and the next Write would add
    // another.
    message = CallMember(GetMember(cdoFolder, "HiddenMessages"), "Add",
                         {Variant(EntryID(root)), Variant(), Variant(std::string(sync::kSyncMessageClass))});
    // Saves the new message before the property is written to it.
    CallMember(message, "Update");
  }
  modQVL::WriteMapiField(p_.tracer, message, sync::kSyncXmlProperty, Variant(xml), kStringField);
  // The property reaches the store only with this second Update.
  CallMember(message, "Update");
}

void SessionStartupContactSync::SynchronizeContactsOnStartup() {
  if (!shell_.SyncMenuBuilt) return;
  // Lowered because the pattern below is in lower case. The stars let the words stand anywhere:
  // "Manually and On Startup" matches, "Manually" or an empty value does not.
  const std::string wanted = vb::LCase(ContactSyncText(loaded_.Value("Synchronize Personal Contacts")));
  if (!vb::Like(wanted, "*on startup*")) return;
  // A variable, since the call takes it by reference; what comes back in it is not used.
  bool reset = false;
  sync_.SynchronizeContacts(nullptr, reset);
}

}  // namespace qv::session
