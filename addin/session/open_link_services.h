/*
 * Lets one object serve both the open commands and the Remove command, so that the two find, read
 * and change links through the same session parts. Most calls go straight to one part, with any
 * flags the commands do not choose fixed here; the longer ones are in the source file. The object
 * holds only references and keeps no link state of its own, so each answer comes from the parts at
 * the time of the call.
 */
#pragma once
// The session's answers to what the item window's open commands and the
// links list's Remove ask: the links box of the window's bar, items found
// again by their IDs, the tab page and its view control, the association
// item's links and the key search of the other side's folder.
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/open_link_commands.h"
#include "addin/commands/remove_link_command.h"
#include "addin/commands/wrapper_services.h"
#include "addin/controls/linked_item.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/item_conversions.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/message_search.h"

namespace qv::session {

// Everything SessionOpenLinks works with, gathered so that its constructor takes one argument. The
// members are references: the struct owns nothing, each must be bound when it is filled, and the
// objects behind them must outlive every copy. Code that fills it by position depends on the order
// of the members.
struct OpenLinkParts {
  modQVL::ExecutionLog& tracer;
  // Gives FetchLink both the client's Application and the root folder whose store is asked, and is
  // passed on to DoEvents.
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  // Serves lookups in which the caller names the store; FetchLink does not use it.
  runtime::ItemLookup& lookup;
  controls::LinkedItems& linkedItems;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  folders::FolderModel& folderModel;
  runtime::FolderAliases& folderAliases;
  // Used here for safe entry IDs only; turning an item into a MAPI message is the work of
  // conversions below.
  stores::FolderConversion& conversion;
  inspectors::OpenWrapperRegistry& wrappers;
  commands::ButtonWrapperServices& wrapperServices;
  // Handles links by entry ID: listing, adding and removing. Linking two items that are both at
  // hand goes through linking instead.
  links::LinkRecords& linkRecords;
  stores::MessageSearch& search;
  links::ItemConversions& conversions;
  inspectors::ItemLinking& linking;
  links::KeyFields& keyFields;
  links::AssociationLinkFields& linkFields;
  inspectors::AssociationItems& associationItems;
  inspectors::PropertyChangeHandler& propertyChange;
};

// Where both interfaces declare the same function, the single override here answers for both. A
// change to such a function therefore reaches the open commands and Remove alike.
class SessionOpenLinks final : public commands::OpenLinkServices, public commands::RemoveLinkServices {
 public:
  // Copies the struct, which copies its references and not the objects, so the caller's
  // OpenLinkParts may be a temporary.
  explicit SessionOpenLinks(const OpenLinkParts& parts) : p_(parts) {}

  // Shared by both commands.
  std::optional<commands::LinksBoxState> LinksBox(const Variant& owner) override;
  // Takes the store from the caller and returns just the item. FetchLink instead asks the root
  // folder's store and also reports how the fetch failed.
  Variant ItemFromIDs(const std::string& entryId, const std::string& storeId) override {
    return p_.lookup.GetItemFromID(entryId, storeId);
  }
  Variant LinkedItemFromControl(const Variant& combo) override {
    return p_.linkedItems.GetLinkedItemFromControl(combo, false);
  }
  std::string SafeEntryID(const Variant& item) override { return p_.conversion.SafeEntryID(item); }
  std::string AliasByFolder(const Variant& folder) override { return p_.folderAliases.GetAliasByFolder(folder); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return p_.fields.FormFieldValue(item, name).Text();
  }
  // Gives the key that FindBySearchKey can look for in a folder, which allows an item to be found
  // without its entry ID.
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  std::vector<std::string> LinkedEntryIDs(const Variant& item) override { return p_.linkRecords.LinkedEntryIDs(item); }
  void RemoveLinkByID(const Variant& item, const std::string& entryId) override {
    p_.linkRecords.RemoveLinkByID(item, entryId);
  }

  // commands::OpenLinkServices
  Variant TabPages(const Variant& owner) override;
  Variant ControlByName(const Variant& owner, const std::string& name) override;
  // The final true is fixed here, so the open commands cannot ask for the other mode.
  Variant AssociatedItemFromViewControl(const Variant& buttonWrapper, const Variant& owner) override {
    return p_.wrapperServices.GetAssociatedItemFromViewControl(buttonWrapper, owner, true);
  }
  Variant FolderByAlias(const std::string& alias, const std::string& second) override {
    return p_.folderModel.Directory().GetFolderByAlias(alias, second);
  }
  Variant FolderClassByItem(const Variant& item) override;
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }
  void DoEvents(const Variant& caller) override;
  commands::FetchedLink FetchLink(const std::string& entryId) override;
  // Needs only the other item's ID, so the other item need not be open; AddLink takes both items.
  void AddLinkByID(const Variant& item, const std::string& entryId) override {
    p_.linkRecords.AddLinkByID(item, entryId);
  }
  std::optional<Variant> FindBySearchKey(const Variant& folder, const std::string& key) override;
  void DeletePermanently(const Variant& item) override;
  void AddLink(const Variant& item, const Variant& linked) override { p_.linking.AddLink(item, linked); }
  void WriteKeyFields(const Variant& item, const Variant& linked) override { p_.keyFields.WriteKeyFields(item, linked); }
  // Both flags are fixed to false for every caller of this interface.
  void UpdateQvLinks(const Variant& item) override { p_.linkFields.UpdateQvLinks(item, false, false); }
  Variant CreateAssociationItem(const Variant& associating, const Variant& associated) override;

  // commands::RemoveLinkServices
  void LinksChanged(const Variant& owner, const Variant& commandBar) override {
    // Passes the change on under the property name "Links", so that a removal goes through the
    // common property change handler and not through separate code.
    p_.propertyChange.CommonPropertyChangeEventHandler("Links", owner, commandBar);
  }

 private:
  // Held by value, but its reference members make this object impossible to assign; it keeps the
  // parts it was built with.
  OpenLinkParts p_;
};

}  // namespace qv::session
