#include "addin/runtime/folder_contents_mark.h"

#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/connection.h"
#include "platform/outlook/folder.h"

namespace qv::runtime {

std::optional<FolderContentsMark> ClientFolderContentsMark(const Variant& folder) {
  if (!folder.HoldsObject()) return std::nullopt;
  const auto client = outlook::AsFolder(folder);
  if (!client || !client->Folder()) return std::nullopt;
  const mapi::FolderPtr& stored = client->Folder();
  const mapi::StorePtr store = stored->GetStore();
  if (!store || store->Db().InTransaction()) return std::nullopt;
  const mapi::Store::ContentsStamp stamp = store->FolderStamp(stored->Id());
  FolderContentsMark mark;
  mark.store = std::shared_ptr<const void>(store);
  mark.folder = static_cast<std::int64_t>(stored->Id());
  mark.changes = stamp.changes;
  mark.dataVersion = stamp.dataVersion;
  return mark;
}

}  // namespace qv::runtime
