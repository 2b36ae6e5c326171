#pragma once
// ClientObject.GetAliasByFolder and GetFolderAliasByItem as the layers above
// the folder model ask them (the item windows, the item wrappers, the links):
// the alias under which a folder, or the folder holding an item, belongs to
// the system's folder set. The folder model answers them; the add-in's
// session hands its one answer to every part that asks, and a test hands in
// its own.
#include <string>
#include <vector>

#include "addin/runtime/run_scope.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

class FolderAliases {
 public:
  virtual ~FolderAliases() = default;
  // The folder's alias in the folder set (a CDO folder, an item or a CDO
  // message stands for its folder); empty for a folder outside the set.
  virtual std::string GetAliasByFolder(const Variant& folder) = 0;
};

class ItemFolderAliases {
 public:
  virtual ~ItemFolderAliases() = default;
  // The alias of the folder of the set that holds the item (for an item
  // wrapper or a CDO message, of the folder class found for it); empty
  // outside the set.
  virtual std::string GetFolderAliasByItem(const Variant& item) = 0;
  // GetFolderAliasByItem of each item, in order; an answer may do the work
  // that depends on a folder alone once for the items of that folder.
  virtual std::vector<std::string> GetFolderAliasesByItems(const std::vector<Variant>& items) {
    std::vector<std::string> aliases;
    aliases.reserve(items.size());
    for (const Variant& item : items) aliases.push_back(GetFolderAliasByItem(item));
    return aliases;
  }
  // Around work that moves no item, changes no folder set and keeps the
  // root folder (the links of one mail): the answer for an item may be
  // the one an earlier item of the same folder got, until the hold ends.
  virtual void BeginItemAliasHold() {}
  virtual void EndItemAliasHold() {}
};

// Holds the item aliases for as long as it lives.
using ItemAliasHold =
    RunScope<ItemFolderAliases, &ItemFolderAliases::BeginItemAliasHold, &ItemFolderAliases::EndItemAliasHold>;

}  // namespace qv::runtime
