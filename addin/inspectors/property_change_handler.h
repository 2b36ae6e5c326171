#pragma once
// The reaction to a changed property that the item wrappers share
// (modQVL.CommonPropertyChangeEventHandler). The wrappers' PropertyChange and
// CustomPropertyChange events call it after noting the change; the code that
// changes an item's links calls it with "Links". It keeps derived data in step:
// the display-name twin of an e-mail address in the pending changes, the
// recipient and user links, the item's view control and the Links combo box
// of its window, the associated item and the associating fields taken from
// it, the parent and primary keys, the Regarding pick list of journal
// entries, the field attributes, a business city typed with its state, the
// full name of a user entry and a warning for private items.
#include <string>

#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/item_user_fields.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// Noting a field's change on its wrapper (the field-change recording).
class PropertyChangeLog {
 public:
  virtual ~PropertyChangeLog() = default;
  virtual void LogFieldChanges(const Variant& wrapper, const std::string& field) = 0;
};

// The log over the session's FieldChangeRecorder.
class RecordedPropertyChanges : public PropertyChangeLog {
 public:
  explicit RecordedPropertyChanges(FieldChangeRecorder& recorder) : recorder_(recorder) {}
  void LogFieldChanges(const Variant& wrapper, const std::string& field) override {
    recorder_.LogFieldChanges(wrapper, field);
  }

 private:
  FieldChangeRecorder& recorder_;
};

// The folder model as the handler asks it; a lookup that finds nothing
// gives Nothing or the empty text.
class PropertyChangeFolders {
 public:
  virtual ~PropertyChangeFolders() = default;
  // ClientObject.GetFolderClassByItem.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // ClientObject.GetFolderByAlias: the client folder.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // ClientObject.GetTopLevelAlias: the alias of the folder right under the
  // root above the item's folder.
  virtual std::string TopLevelAlias(const Variant& item) = 0;
};

// What the handler asks of the links.
class PropertyChangeLinks {
 public:
  virtual ~PropertyChangeLinks() = default;
  // ClientObject.LinkRecipients(wrapper).
  virtual void LinkRecipients(const Variant& wrapper) = 0;
  // ClientObject.LinkUsers(wrapper, forceLink).
  virtual void LinkUsers(const Variant& wrapper, bool forceLink) = 0;
  // ClientObject.WriteAssociatingFields(folderClass, associated, item,
  // writeIfEmpty, checkEntryId, overWrite), in memory.
  virtual void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                                      bool writeIfEmpty, bool checkEntryId, bool overWrite) = 0;
  // The associating fields of `giver` into `taker`, empty values and filled
  // fields included, the direction given (AssociationFieldWriters::
  // GiveAssociatingFields), in memory.
  virtual void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker) = 0;
  // ClientObject.SetFieldAttributes(wrapper, property).
  virtual void SetFieldAttributes(const Variant& wrapper, const std::string& property) = 0;
  // ClientObject.GetSearchKey: empty when it cannot be read.
  virtual std::string SearchKey(const Variant& item) = 0;
  // ClientObject.SafeItem(item, save).
  virtual Variant SafeItem(const Variant& item, bool save) = 0;
  // GetLinksRecordset: the contact's link recordset (field EntryID).
  virtual Variant LinksRecordset(const Variant& item) = 0;
  // The item AddLink is adding to another item's links right now; Nothing
  // while no link is being added.
  virtual Variant LinkBeingAdded() = 0;
};

// The form controls and pick lists of the item's form, and the item window's
// combo boxes.
class PropertyChangeControls {
 public:
  virtual ~PropertyChangeControls() = default;
  // ClientObject.GetControlsByType(item, type, max): a Collection.
  virtual Variant ControlsByType(const Variant& item, const std::string& type, int max) = 0;
  // GetControlClassByTagAndType(controls, tag, ""): the control wrapper with
  // that Tag, Nothing when none.
  virtual Variant ControlClassByTag(const Variant& controls, const std::string& tag) = 0;
  // LoadViewControl(item, control, ""): the view control lists the item's
  // links.
  virtual void LoadViewControl(const Variant& item, const Variant& control) = 0;
  // ClientObject.PickListExistsByName.
  virtual bool PickListExists(const std::string& name) = 0;
  // LoadPickListFromItem(control, name): fills the list control.
  virtual void LoadPickList(const Variant& control, const std::string& name) = 0;
};

// The session values and services the handler reads.
class PropertyChangeSettings {
 public:
  virtual ~PropertyChangeSettings() = default;
  // "Load Regarding PickLists according to Type" and "Regarding PickList".
  virtual bool LoadRegardingByType() = 0;
  virtual std::string RegardingPickList() = 0;
  // The system folder alias map ("Users"); raises when it has no entry.
  virtual std::string SystemFolderAlias(const std::string& standardName) = 0;
  // "Companies" or "Accounts", as the folder set was discovered.
  virtual std::string CompanyFolderAlias() = 0;
  // ResolveRecipient(address, True): a resolved recipient, or Nothing.
  virtual Variant ResolveRecipient(const std::string& address) = 0;
  // Lets the client process its pending messages once (not the guarded pump).
  virtual void PumpMessages() = 0;
};

struct PropertyChangeNeighbours {
  PropertyChangeLog& changes;
  // ClientObject.GetFolderClassByAlias(alias, "", Nothing, True).
  FolderClassesByAlias& folderClasses;
  PropertyChangeFolders& folders;
  // ClientObject.GetAliasByFolder.
  runtime::FolderAliases& aliases;
  PropertyChangeLinks& links;
  // Whether the item links another already (LinkExistsByID).
  ItemLinking& linking;
  // A linked item found again by its EntryID (in the root folder's store).
  runtime::ItemLookup& lookup;
  PropertyChangeControls& controls;
  PropertyChangeSettings& settings;
  ItemUserFields& fields;
  runtime::FieldPrefix& prefix;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The warning shown when an item is marked private, personal or confidential.
inline constexpr const char* kPrivateItemWarning =
    "Note: Marking this item as Private, Personal or Confidential will prevent it from being copied to the shared "
    "Quorvel E-mail folder!";

class PropertyChangeHandler {
 public:
  explicit PropertyChangeHandler(const PropertyChangeNeighbours& neighbours) : n_(neighbours) {}

  // Reacts to the change of `property` on the wrapper's item. `commandBar`
  // is the item window's command bar object (only tested for being set).
  // Never raises: errors before the reactions are passed over, a failing
  // reaction ends the handler quietly, except in the Links combo box, the
  // parent key and the search for the associated item, whose failing steps
  // are passed over.
  void CommonPropertyChangeEventHandler(const std::string& property, const Variant& wrapper, const Variant& commandBar);

 private:
  void LinksReactions(const Variant& wrapper, const Variant& item, const Variant& commandBar, bool openedBefore);
  void FillLinksCombo(const Variant& wrapper, const Variant& item, const std::string& messageClass,
                      const std::string& alias);
  std::string TopLevelAlias(const Variant& item, const std::string& messageClass);
  void FindAssociated(const Variant& wrapper, const Variant& item, const std::string& topAlias);
  bool AssociatedLost(const Variant& wrapper, const Variant& item, const Variant& before);
  // `before`: the wrapper's associated item before the search for it.
  void WriteAssociatingFields(const Variant& wrapper, const Variant& item, const Variant& folderClass,
                              const std::string& messageClass, const Variant& before);
  void WritePrimaryKeys(const Variant& item, const std::string& alias, const std::string& messageClass);
  void RegardingPickList(const Variant& wrapper, const Variant& item);
  void Tail(const std::string& property, const Variant& wrapper, const Variant& item);
  std::string Prefix();

  PropertyChangeNeighbours n_;
};

}  // namespace qv::inspectors
