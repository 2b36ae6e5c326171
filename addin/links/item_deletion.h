#pragma once
// An item deleted with what hangs on it (ClientObject.DeleteItems): the
// items related to it across the folder set (FindRelatedItems) are each
// deleted, or only lose their link to it, and last the item itself goes.
// Nothing is deleted that the user may not delete, and nothing outside the
// folder set is touched.
#include <string>
#include <vector>

#include "addin/links/association_item_neighbours.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::links {

// PR_PARENT_ENTRYID of a CDO message.
inline constexpr std::int32_t kDeletionParentEntryIdTag = 0x0E090102;

// The items related to an item: FindRelatedItems(its search key) over every
// folder of the set, no parent item, and the association items it takes
// part in, which that search does not reach where an association folder
// holds contact-type items (it looks into contact folders only through a
// parent item). A Collection of CDO messages, each once.
class RelatedItemSearch {
 public:
  virtual ~RelatedItemSearch() = default;
  virtual Variant FindRelatedItems(const Variant& item, const std::string& searchKey) = 0;
};

// What a related item's folder is to the folder set.
struct DeletionFolderKind {
  // The folder has a folder class of the set.
  bool inFolderSet = false;
  // Its class lists exactly two associations.
  bool association = false;
};

class DeletionFolders {
 public:
  virtual ~DeletionFolders() = default;
  // The FolderAlias of the class of the item's folder; "" when none.
  virtual std::string AliasOfItem(const Variant& item) = 0;
  // The class of the folder a CDO message lies in (opened by its
  // PR_PARENT_ENTRYID in its store; no new class is made). May raise.
  virtual DeletionFolderKind KindOfMessageFolder(const Variant& message) = 0;
  // GetTopLevelAlias: the alias of the folder below the root above the
  // item; "" when none.
  virtual std::string TopLevelAlias(const Variant& item) = 0;
};

class DeletionStores {
 public:
  virtual ~DeletionStores() = default;
  // OutlookMessage2MapiMessage(item, ""): Nothing when none.
  virtual Variant CdoMessageOf(const Variant& item) = 0;
};

// The current user's right to delete one item (a client item or a CDO
// message), from its folder's access list.
class DeletionRights {
 public:
  virtual ~DeletionRights() = default;
  virtual bool MayDelete(const Variant& itemOrMessage) = 0;
};

struct ItemDeletionNeighbours {
  RelatedItemSearch& related;
  DeletionFolders& folders;
  DeletionStores& stores;
  // SafeEntryID: "" for an object without one.
  EntryIds& entryIds;
  DeletionRights& rights;
  // The client item of a CDO message.
  MessageItems& items;
  // Search keys.
  runtime::ItemIdentity& identity;
  // frmStatus, when the progress is shown.
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  modQVL::ExecutionLog& tracer;
};

// What became of the item and of each related item (named by its Subject).
struct ItemDeletionOutcome {
  bool itemDeleted = false;
  std::vector<std::string> deleted;
  // Related items that stay and lost their link to the item.
  std::vector<std::string> unlinked;
  // Related items that stay as they are: outside the folder set, or items
  // that are not deleted with the item and had no link to it to lose.
  std::vector<std::string> kept;
  // Items the user may not delete; they stay.
  std::vector<std::string> refused;
  // Items that could not be opened, unlinked, saved or deleted; they stay.
  std::vector<std::string> failed;
  // The item went, and so did everything that was to go with it.
  bool Complete() const { return itemDeleted && refused.empty() && failed.empty(); }
};

class ItemDeletion {
 public:
  explicit ItemDeletion(const ItemDeletionNeighbours& neighbours) : n_(neighbours) {}

  // DeleteItems(item, showStatus). Nothing happens for Nothing, an item
  // without search key or EntryID (never saved), or an item the user may not delete
  // (listed as refused). Otherwise each related item other than the item
  // itself, in the order found:
  // - in a folder outside the folder set: left untouched;
  // - an association item: deleted;
  // - under the same top-level folder as the item: deleted;
  // - otherwise it loses its first Outlook link to the item (and is saved);
  //   a task or appointment left without any link is deleted, anything else
  //   stays.
  // A related item the user may not delete stays (refused); one that fails
  // stays (failed); the run goes on. Last the item itself is deleted. With
  // `showStatus` frmStatus shows the progress ("Quorvel Deletions").
  ItemDeletionOutcome DeleteItems(const Variant& item, bool showStatus);

 private:
  void Treat(const Variant& message, const std::string& itemId, const std::string& alias, ItemDeletionOutcome& outcome);
  // Deletes `target` (`Delete`) when the user may delete `rightsOf`.
  void DeleteChecked(const Variant& target, const Variant& rightsOf, const std::string& name,
                     ItemDeletionOutcome& outcome);
  void Status(bool showStatus, const std::string& text);

  ItemDeletionNeighbours n_;
};

}  // namespace qv::links
