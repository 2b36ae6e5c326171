#pragma once
// Reading an item's links: the link list of search keys other items and
// views find it by (GetQuorvelLinks, which also gathers the item's users
// list "qvUsers"), the linked items keyed by search key (GetItemLinks), the
// first linked item whose field holds a value (GetItemFromLinks) and the
// users list written on its own (WriteQVUsers). An Outlook contact item keeps
// its links in its link recordset "qvRS"; any other item in its Outlook
// Links collection (GetItemFromLinks reads the Outlook Links of every item).
//
// Nothing here saves an item except WriteQVUsers when asked to; nothing
// raises: a step that fails is passed over, and the window messages are
// pumped around each linked item, so other handlers may run meanwhile.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "platform/automation/variant.h"

namespace qv::links {

// What the link lists ask of the folder model and the session.
class LinkListFolders {
 public:
  virtual ~LinkListFolders() = default;
  // IsChildOfSystemRoot: the class of the folder (an item stands for its
  // folder) has the set's root folder as its parent.
  virtual bool IsChildOfSystemRoot(const Variant& folder) = 0;
  // GetFolderClassByFolder: the folder's clsFolder, or Nothing.
  virtual Variant FolderClassByFolder(const Variant& folder) = 0;
  // The session's companies alias: "Companies", or "Accounts" in a set
  // without a "Companies" folder.
  virtual std::string CompaniesAlias() = 0;
};

struct LinkListNeighbours {
  // The link recordset of a contact.
  LinkRecords& records;
  // Items found again by their EntryID.
  runtime::ItemLookup& lookup;
  runtime::ItemFields& fields;
  // Search keys.
  runtime::ItemIdentity& identity;
  // SafeEntryID of a linked item.
  EntryIds& entryIds;
  // GetAliasByFolder of a linked item's folder, GetFolderAliasByItem of the
  // item whose list is built.
  runtime::FolderAliases& aliases;
  runtime::ItemFolderAliases& itemAliases;
  LinkListFolders& folders;
  // ClientObject.MapiMessage2OutlookItem: a CDO message given to
  // GetItemFromLinks stands for its client item.
  MessageItems& messages;
  // The message pump run around each linked item (no caller given).
  inspectors::MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

class LinkLists {
 public:
  explicit LinkLists(const LinkListNeighbours& neighbours) : n_(neighbours) {}

  // GetQuorvelLinks(item, alias), traced as "ClientObject" /
  // "GetQuorvelLinks": the item's own search key and ";", then, in link
  // order, each linked item's search key and ";" (a linked item without one
  // gives a lone ";"; nothing is dropped as a duplicate). With an alias only
  // the linked items of the folder of exactly that alias count, and the own
  // key is left out. An item without links and without a search key gives
  // the empty text; an object without a Links collection its own key alone.
  // On the way, unless the item lies in the "Contacts" or the companies
  // folder, the "qvUsers" values of linked items of top-level folders are
  // gathered (each once, compared ignoring case as part of the text
  // gathered, each followed by ";") and replace the item's "qvUsers" when
  // any was gathered. The item is not saved.
  std::string GetQuorvelLinks(const Variant& item, const std::string& alias = {});

  // Whether the list GetQuorvelLinks builds covers the item's links: False
  // for a contact-type item whose link recordset cannot be read (the list
  // then holds its own key alone), which is noted in the session's event
  // log.
  bool LinksReadable(const Variant& item);

  // GetItemLinks(item, asObjects), traced as "ClientObject" / "GetItemLinks":
  // a Collection of the linked items (with `asObjects`) or of their
  // "<EntryID>;<StoreID>" texts, keyed by search key; the first link to a
  // search key wins. Links whose item cannot be had are passed over.
  Variant GetItemLinks(const Variant& item, bool asObjects);

  // WriteQVUsers(item, save), traced as "ClientObject" / "WriteQVUsers": the
  // item's "qvUsers" gathered again (GetQuorvelLinks); with `save` the item
  // is saved when it has unsaved changes. Always False.
  bool WriteQVUsers(const Variant& item, bool save);

  // GetItemFromLinks(item, keyField, keyValue), traced as "ClientObject" /
  // "GetItemFromLinks": the first item among the item's Outlook links whose
  // field `keyField` equals `keyValue` exactly; a field without value that
  // names an alias ("*alias*", any case) is the alias of the linked item's
  // folder, one that names a folder class ("*folderclass*") matches when
  // the FolderAlias of the linked item's folder class equals the value
  // ignoring case. Nothing when none matches, when a text is empty or the
  // item has no links.
  Variant GetItemFromLinks(const Variant& item, const std::string& keyField, const std::string& keyValue);

 private:
  LinkListNeighbours n_;
};

}  // namespace qv::links
