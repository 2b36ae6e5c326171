#pragma once
// An item's three forms - the client item, its CDO message and its safe
// item - and the way back from an identity to the item: ClientObject's
// OutlookItem2MAPIMessage, GetMAPIMessageFromItem, GetItemDefaultType,
// GetItemDefaultMessageClass and GetItemFromSearchKey. The conversions keep
// no state; they work on the session's objects (the client's NameSpace, the
// CDO session, clsGeneral's root folder and store location) and on what the
// store session and the folder model lend them.
#include <string>
#include <vector>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::links {

inline constexpr std::int32_t kPR_MESSAGE_CLASS = 0x001A001E;
inline constexpr std::int32_t kPR_CONTAINER_CLASS = 0x3613001E;

// What the conversions ask of the store session.
class ConversionStores {
 public:
  virtual ~ConversionStores() = default;
  // OutlookMessage2MapiMessage: the item's CDO message; an empty store ID is
  // first set to the item's folder's StoreID (the variable receives it).
  virtual Variant OutlookMessage2MapiMessage(const Variant& item, std::string& storeId) = 0;
  // GetFolderMessageClass: the message class of the folder's default form.
  virtual std::string GetFolderMessageClass(const Variant& folder) = 0;
};

// What the conversions ask of the folder model (a class by alias is
// inspectors::FolderClassesByAlias).
class ConversionFolders {
 public:
  virtual ~ConversionFolders() = default;
  // The folder set's classes in the order of the set.
  virtual std::vector<stores::FolderClassPtr> FolderSet() = 0;
  // OutlookFolder2MapiFolder without a session: the CDO folder, or Nothing.
  virtual Variant OutlookFolder2MapiFolder(const Variant& folder) = 0;
};

struct ItemConversionNeighbours {
  ConversionStores& stores;
  // SafeEntryID: the object's EntryID, empty for one never saved.
  EntryIds& entryIds;
  ConversionFolders& folders;
  // GetFolderClassByAlias with one alias.
  inspectors::FolderClassesByAlias& folderClasses;
  // The key-field search (FindMessageByKeyField).
  stores::MessageSearch& search;
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The write handler asks the type of an item here.
class ItemConversions : public inspectors::ItemDefaultTypes {
 public:
  explicit ItemConversions(ItemConversionNeighbours n) : n_(n) {}

  // The CDO message of an item that has an EntryID (a never-saved item has
  // none: Nothing, whatever the store ID says). An empty `storeId` is set
  // to the StoreID of the item's folder and handed back. Nothing when it
  // cannot be opened; reports nothing.
  Variant OutlookItem2MAPIMessage(const Variant& item, std::string& storeId);
  // The CDO message by the item's EntryID in the store of its folder, else
  // in the store of the root folder; Nothing for Nothing and when neither
  // opens it; reports nothing.
  Variant GetMAPIMessageFromItem(const Variant& item);
  // "<Type> Item" from the second part of a message class: a CDO message's
  // own class, a client folder's or a client item's folder's default class,
  // else the container class of the object as a folder ("IPF.Contact" gives
  // "Contact Item"). In a store location beginning with "PST" a part "Note"
  // reads "Mail". A class without a dot is the answer as it is; no class is
  // the empty text. A failure shows the standard error report
  // ("GetItemDefaultType") and answers what was found so far (Nothing, which
  // no folder can take, is such a failure).
  std::string GetItemDefaultType(const Variant& item) override;
  // The message class of the default form of the folder that holds the item
  // (a CDO message stands for its client item); empty when it has no folder.
  // A failure shows the standard error report ("GetItemDefaultMessageClass").
  std::string GetItemDefaultMessageClass(const Variant& item);
  // The item whose search key is `searchKey`: the folder of `folderAlias`
  // alone (none when the alias is not in the folder set) or every folder of
  // the set in order, each searched with the key-field search; the first
  // found wins, as a client item when `asOutlookItem`, else its CDO message.
  // Nothing for an empty key and when no folder holds it. Failures inside
  // the search of one folder are passed over; a failure to find the folders
  // shows the standard error report ("GetItemFromSearchKey").
  Variant GetItemFromSearchKey(const std::string& searchKey, const std::string& folderAlias, bool asOutlookItem);

 private:
  std::string ItemMessageClass(const Variant& item);
  std::string StoreLocation();

  ItemConversionNeighbours n_;
};

// "<Type> Item" of a message class (the second dot-separated part), with
// "Note" read "Mail" when `personalLocation`; the class itself when it has
// no dot; empty for an empty class.
std::string ItemTypeOfMessageClass(const std::string& messageClass, bool personalLocation);

}  // namespace qv::links
