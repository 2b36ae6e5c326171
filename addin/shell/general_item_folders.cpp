/*
 * Answers whether a folder's items know a field by casting the object to the client's own folder
 * class; Nothing or another object gives False.
 */
#include "addin/shell/general_item_folders.h"

#include <memory>

#include "platform/outlook/folder.h"

namespace qv::shell {

bool FolderSetItemFolders::FolderKnowsField(const Variant& folder, const std::string& field) {
  if (!folder.IsObject()) return false;
  auto client = std::dynamic_pointer_cast<outlook::MAPIFolder>(folder.AsObject());
  if (!client) return false;
  outlook::Items items(client->SessionWeak(), client->Folder());
  return items.KnowsField(field);
}

}  // namespace qv::shell
