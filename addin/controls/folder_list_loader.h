#pragma once
// Filling a list box or combo box with the items of a folder of the folder
// set (modQuorvel's LoadPickListFromFolder): one row per distinct value of a
// field, with the item's EntryID - or, for an entity field of association
// items, the entity's search key and EntryID - in hidden columns 1 and 2
// (column widths ";0;0"). The restriction "CurrentView" lists the
// association items that involve the window's item.
#include <string>

#include "addin/controls/list_loader_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// The filter of "CurrentView": the associations whose associating key (and,
// for a bound column naming "Associating", also whose associated key) is the
// search key; the key is quoted as the filter language wants.
std::string CurrentViewFilter(const std::string& prefix, const std::string& boundColumn, const std::string& searchKey);

class FolderListLoader {
 public:
  explicit FolderListLoader(ListLoaderServices services) : s_(services) {}

  // `itemWrapper` (may be Nothing): the wrapper of the window showing the
  // control (its GetClassItem and Alias are read). `restrict`: a filter of
  // the folder's items, or "CurrentView" (any case), which receives the
  // filter built from it. `dataColumn` receives the key column's name for
  // an entity bound column, else the empty text. A second call while one
  // runs (the message pump lets events in) returns at once. Items whose key
  // is empty are not listed and are named in one message after the load.
  void Load(const Variant& itemWrapper, const Variant& control, const std::string& folderAlias,
            const std::string& boundColumn, bool sorted, std::string& restrict, std::string& dataColumn);

  // Whether a load runs.
  bool Busy() const { return busy_; }

 private:
  void Fill(const Variant& itemWrapper, const Variant& control, const std::string& folderAlias,
            const std::string& boundColumn, bool sorted, std::string& restrict, std::string& dataColumn,
            const std::optional<std::size_t>& associations);
  // The number of aliases the folder class of an alias associates; none
  // when there is no such class.
  std::optional<std::size_t> AssociationCount(const std::string& alias);

  ListLoaderServices s_;
  bool busy_ = false;
};

}  // namespace qv::controls
