#pragma once
// What the item-window routing (a new item window: dropped, captured,
// closed or handed to an item wrapper) asks of the parts around it: the
// system parameters, the store session, the folder model, the links, the
// mail linking, the session hub and the other handlers of the item windows.
// Each is a small interface here; the add-in's session joins the owners'
// parts, and a test gives fakes.
#include <cstdint>
#include <string>

#include "platform/automation/collection.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The system parameters as the routing reads them.
class RoutingParameters {
 public:
  virtual ~RoutingParameters() = default;
  // The value of a system parameter ("Client Code", "Link Outgoing E-Mail",
  // "E-Mail Message Class Exclusions"); empty when it has none (a missing
  // exclusion list is made empty).
  virtual std::string Parameter(const std::string& name) = 0;
  // The alias the folder set gives a system folder ("E-mail", "PickLists").
  virtual std::string SystemFolderAlias(const std::string& key) = 0;
};

// The store session's questions about items, folders and stores.
class RoutingStores {
 public:
  virtual ~RoutingStores() = default;
  // The item, folder or CDO info store lies in (or is) a mailbox store.
  virtual bool IsMailboxStore(const Variant& object) = 0;
  // The CDO info store is a personal folders file.
  virtual bool IsPSTstore(const Variant& store) = 0;
  // The item lies directly in the user's default folder of that number.
  virtual bool IsPersonalFolder(const Variant& item, std::int32_t defaultFolder) = 0;
  virtual bool IsSameFolderOrItem(const Variant& first, const Variant& second) = 0;
  // The CDO info store holding the item or folder, or Nothing.
  virtual Variant GetInfoStoreFromObject(const Variant& object) = 0;
  // The CDO info store of the root folder.
  virtual Variant GetQuorvelStore() = 0;
  // The mailbox item of a public appointment or task, or Nothing.
  virtual Variant GetMailBoxItemFromPublic(const Variant& item) = 0;
  // The account name of the owner of the store (hexadecimal StoreID); the
  // file name of a personal folders file; empty when unknown.
  virtual std::string GetStoreOwnerAccount(const std::string& storeId) = 0;
  // The CDO root folder of the folder set holding the folder, or Nothing.
  virtual Variant GetQvRootFromSubFolder(const Variant& folder) = 0;
  // The message class of the folder's default form.
  virtual std::string GetFolderMessageClass(const Variant& folder) = 0;
  // The default folder of that number in the CDO store, or Nothing.
  virtual Variant GetDefaultFolderFromFolder(const Variant& store, const Variant& cdoFolder, std::int32_t which) = 0;
  // The CDO folder of an Outlook folder.
  virtual Variant OutlookFolder2MapiFolder(const Variant& folder) = 0;
  // The name of the info store that holds the public folders.
  virtual std::string PublicFoldersStoreName() = 0;
};

// The folder model: the session's folder set and its folder classes
// (clsFolder, read by name: FolderAlias, Folder, Associations).
class RoutingFolders {
 public:
  virtual ~RoutingFolders() = default;
  // The folder set (colFolders) has been made.
  virtual bool FolderSetLoaded() = 0;
  // The folder class of the folder's alias; Nothing for a folder without one.
  virtual Variant GetFolderClassByFolder(const Variant& folder) = 0;
  // The Outlook folder of the alias, or Nothing.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // Gives the folder class of the alias that folder (made when unknown).
  virtual void AddToFolderCollection(const Variant& folder, const std::string& alias) = 0;
  virtual bool IsPublicStore(const Variant& folder) = 0;
  // The folder property page component can be made.
  virtual bool FolderPropertyPage() = 0;
};

// The links' system-links test (linking itself is inspectors::ItemLinking,
// an item by EntryID runtime::ItemLookup).
class RoutingLinks {
 public:
  virtual ~RoutingLinks() = default;
  // One of the item's Outlook links points into the folder set (with
  // `includeUsers` False links into "Users" count too).
  virtual bool HasSystemLinks(const Variant& item, bool includeUsers) = 0;
};

// The mail linking and contact capture.
class RoutingMailLinking {
 public:
  virtual ~RoutingMailLinking() = default;
  // True when it has taken charge of a contact window opened outside the
  // folder set.
  virtual bool AddToQVContacts(const Variant& inspector) = 0;
  // Links a received mail to the contacts and users of its addresses.
  virtual void LinkIncomingEmail(const Variant& item) = 0;
  // The incoming mail waiting for the mail timer: the entry under the key
  // leaves the queue, and an empty queue is dropped with its timer.
  virtual void ForgetQueuedMail(const std::string& key) = 0;
};

// The session hub and the explorer windows.
class RoutingSession {
 public:
  virtual ~RoutingSession() = default;
  // The session runs: its start-up has finished and the default explorer
  // window is held.
  virtual bool SessionRunning() = 0;
  // ValidQuorvelSession: False when the item must not open in the session
  // as it stands (its window is then closed); `keep` as the switch leaves it.
  virtual bool ValidQuorvelSession(const Variant& item, bool& keep) = 0;
  // The control of that Tag among the first explorer wrapper's controls,
  // or Nothing.
  virtual Variant ExplorerControl(const std::string& tag) = 0;
  // The caption of the first explorer wrapper's window; empty without one.
  virtual std::string FirstExplorerCaption() = 0;
  // The command dispatcher lets go of the recent item its "email recent"
  // command last addressed a mail to.
  virtual void ReleaseHeldRecentItem() = 0;
};

// What a new wrapper is given before its window opens, by the other
// handlers of the item windows.
class ItemOpenDefaults {
 public:
  virtual ~ItemOpenDefaults() = default;
  // SetItemClassDefaults: the associated item and alias of the wrapper.
  virtual void SetItemClassDefaults(const Variant& wrapper) = 0;
  // LinkNewItemFromContacts: a new appointment or task links the contacts
  // selected where it was made.
  virtual void LinkNewItemFromContacts(const Variant& item) = 0;
};

// clsGeneral.CloseItem: the wrapper's end and its entry's removal.
class WrapperClose {
 public:
  virtual ~WrapperClose() = default;
  virtual void CloseItem(const Variant& wrapper, Collection& open, bool keepInspectorOpen, bool removeForm) = 0;
};

}  // namespace qv::inspectors
