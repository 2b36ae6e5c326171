#pragma once
// Session values of the root discovery and the folder sorting: the accounts
// alias the discovery sets and the folder helpers read, and the sort busy
// flag. The add-in's session owns one set; a test makes its own.
#include <string>

namespace qv::stores {

struct FolderSessionValues {
  // The alias of the companies folder: "Companies" or "Accounts"; empty
  // until the first discovery of the session sets it.
  std::string AccountsAlias;
  // Set while a folder is being sorted, and for good once the user chose to
  // cancel all folder sorting.
  bool SortBusy = false;
};

}  // namespace qv::stores
