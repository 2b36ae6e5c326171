#pragma once
// Which folder alias an opened item belongs to and from which other item it
// was opened. The routing gives a new wrapper its defaults
// (SetItemClassDefaults), the wrappers' Open events settle the item they were
// opened from (SetAssociated) and the wrappers' `Associated` assignment keeps
// `AssociatedAlias` in step with it (CommonAssociatedProperty). The item
// wrappers are reached late-bound by name: `Alias`, `AssociatedAlias`,
// `Associated`, `GetClassItem` and `FieldChanges`.
#include <initializer_list>
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// What clsGeneral knows of the window a new item is opened from.
class OpeningWindowState {
 public:
  virtual ~OpeningWindowState() = default;
  // The item window that was last active; Nothing when none.
  virtual Variant ActiveInspector() = 0;
  // True while the user last worked in a folder view rather than an item window.
  virtual bool ActivateFromFolder() = 0;
  // The form control whose action is running (its `Tag` is read); Nothing when none.
  virtual Variant ActiveFormControl() = 0;
};

// The store session's CDO info stores: the user's default store and the
// store that holds an item; Nothing when there is none.
class UserInfoStores {
 public:
  virtual ~UserInfoStores() = default;
  virtual Variant GetCurrentUserStore() = 0;
  virtual Variant GetInfoStoreFromObject(const Variant& object) = 0;
};

struct AssociatedDefaultsNeighbours {
  // The open-wrapper collection (GetItemClassFromItem) and the search keys it reads.
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  // The client's Application: its NameSpace gives the default folders.
  runtime::SessionObjects& objects;
  OpeningWindowState& opening;
  // A folder's alias (ClientObject.GetAliasByFolder) and an item's.
  runtime::FolderAliases& aliases;
  runtime::ItemFolderAliases& itemAliases;
  // The loaded system folder alias map (its "E-mail" alias).
  SystemFolderAliasMap& systemAliases;
  UserInfoStores& stores;
  runtime::MessageBoxes& boxes;
  // The tracer; while its log is on, SetAssociated also writes its
  // diagnostic lines to the system error log.
  modQVL::ExecutionLog& tracer;
};

// The alias "Appointments" of the user's own Calendar, and the key of the
// alias map that names the mail folder.
inline constexpr const char* kAppointmentsAlias = "Appointments";
inline constexpr const char* kMailAliasKey = "E-mail";

class AssociatedDefaults {
 public:
  explicit AssociatedDefaults(const AssociatedDefaultsNeighbours& neighbours) : n_(neighbours) {}

  // The defaults the routing gives a wrapper it has made:
  // - a wrapper without `Alias` whose item lies in the user's own Inbox or
  //   Outbox gets the mail alias of the system folder alias map, one whose
  //   item lies in the user's own Calendar "Appointments" (folders compared
  //   by EntryID; Inbox and Outbox count also outside the default store);
  // - a wrapper with an `Associated` item gets the alias of that item's
  //   folder as its `AssociatedAlias`.
  // A failure while settling the alias (the map has no mail alias, a default
  // folder cannot be read) is shown in the standard form
  // ("SetItemClassDefaults - ...") and ends the call; the associated alias is
  // then left alone. Nothing happens for Nothing.
  void SetItemClassDefaults(const Variant& wrapper);

  // Settles, in the wrapper's Open, the item a new item was opened from:
  // the item of the window last active, unless the window was opened from a
  // folder view or by a search control, or that item was never stored (an
  // unsaved contact there is saved first and then counts). An opening item
  // with pending field changes is saved first; when that save fails its
  // changes stay and the user is told why ("Unable to save ..."), and the
  // answer is False: the wrapper then cancels its Open. A new item without an
  // associated item takes the first item of its Outlook links that lies in
  // "Contacts", else the first linked item. An associated item of the user's
  // Inbox or Outbox gives the mail alias when `AssociatedAlias` is empty.
  // Nothing happens when neither item is a contact. Every other failing step
  // is skipped.
  bool SetAssociated(const Variant& wrapper);

  // The body of the wrappers' `Associated` assignment: `AssociatedAlias`
  // becomes the `Alias` of the associated item's open wrapper, else the alias
  // of its folder, and empty for Nothing. Answers the object given, which
  // the wrapper stores. A failure is shown in the standard form
  // ("CommonAssociatedProperty - ...").
  Variant CommonAssociatedProperty(const Variant& wrapper, const Variant& associated);

 private:
  Variant DefaultFolder(std::int32_t which);
  bool InDefaultFolder(const Variant& folder, std::initializer_list<std::int32_t> which);
  void WriteDiagnostics(const Variant& item);
  bool SaveOpeningItem(const Variant& openingItem);
  Variant FirstLinkedItem(const Variant& item);

  AssociatedDefaultsNeighbours n_;
};

}  // namespace qv::inspectors
