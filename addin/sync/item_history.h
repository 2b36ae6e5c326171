#pragma once
// ClientObject.GetItemHistory: the activity of one item (a contact, most
// often) as one recordset. Every item of the activity folders whose link
// list holds the item's search key is a row, tagged in "[Folder Alias]"
// with the alias of its folder; the columns are "[Folder Alias]" and then
// the union of those folders' field recordsets (folder_recordsets.h), the
// first folder to bring a name deciding its type and size.
#include <memory>
#include <string>
#include <vector>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/item_identity.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/sync/folder_recordsets.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kItemHistoryFamily = "sync.history";
inline constexpr const char* kFolderAliasColumn = "[Folder Alias]";

// The folders of a history: without a list "Journals", "E-Mail", "Tasks",
// "Appointments"; else the list split at "," when it holds one, otherwise
// at ";", each part trimmed of blanks, empty parts dropped, and a part
// equal (letter case included) to one listed before left out.
std::vector<std::string> HistoryFolders(const std::string& folders);

// What the history reads of the session.
class ItemHistorySources {
 public:
  virtual ~ItemHistorySources() = default;
  virtual std::string SearchKey(const Variant& item) = 0;
  // The folder of the alias; Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The folder's field recordset; Nothing when it has none.
  virtual Variant FolderFieldsToRS(const Variant& folder) = 0;
  // The folder's items whose link list holds the key, as a collection
  // (Count, Item from 1); Nothing or empty when none.
  virtual Variant LinkedItems(const Variant& folder, const std::string& key) = 0;
  // Adds the item as a row of `structure` and returns it; Nothing when the
  // item's folder cannot be had.
  virtual Variant ItemDataToRSData(const Variant& item, const Variant& structure) = 0;
  // While the returned holder lives, the stores of the item's session are
  // read in one read transaction (writes still commit at once): a history
  // reads hundreds of items field by field. Null when there is nothing to
  // hold.
  virtual std::shared_ptr<void> HoldReads(const Variant& item) {
    (void)item;
    return nullptr;
  }
};

// The sources as the session has them.
class SessionItemHistorySources : public ItemHistorySources {
 public:
  SessionItemHistorySources(runtime::ItemIdentity& identity, stores::FolderSet& folderSet,
                            stores::MessageSearch& search, FolderRecordsets& recordsets)
      : identity_(identity), folderSet_(folderSet), search_(search), recordsets_(recordsets) {}

  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  Variant FolderByAlias(const std::string& alias) override { return folderSet_.GetFolderByAlias(alias); }
  Variant FolderFieldsToRS(const Variant& folder) override { return recordsets_.FolderFieldsToRS(folder); }
  Variant LinkedItems(const Variant& folder, const std::string& key) override;
  Variant ItemDataToRSData(const Variant& item, const Variant& structure) override {
    return recordsets_.ItemDataToRSData(item, structure);
  }
  std::shared_ptr<void> HoldReads(const Variant& item) override;

 private:
  runtime::ItemIdentity& identity_;
  stores::FolderSet& folderSet_;
  stores::MessageSearch& search_;
  FolderRecordsets& recordsets_;
};

class ItemHistory {
 public:
  explicit ItemHistory(ItemHistorySources& sources) : s_(sources) {}

  // The history recordset of the item over the folders of `folders`
  // (HistoryFolders): open, sorted on "CreationTime" when it has that
  // column, on its first row when it has rows. An item whose row cannot be
  // made is passed over and the rows of the others are kept. A list of
  // folders none of which has a recordset gives "[Folder Alias]" alone and
  // no rows; Nothing only when the recordset cannot be opened. Raises
  // nothing.
  Variant GetItemHistory(const Variant& item, const std::string& folders = {});

 private:
  ItemHistorySources& s_;
};

// Adds GetItemHistory(oContactItem[, sFolders]) to ClientObject; once the
// history has gone the member gives Nothing.
class ItemHistoryMembers {
 public:
  explicit ItemHistoryMembers(ItemHistory& history);
  ~ItemHistoryMembers();
  ItemHistoryMembers(const ItemHistoryMembers&) = delete;
  ItemHistoryMembers& operator=(const ItemHistoryMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    ItemHistory* history;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
