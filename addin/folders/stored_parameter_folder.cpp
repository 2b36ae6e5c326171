#include "addin/folders/stored_parameter_folder.h"

#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder.h"
#include "platform/sqlite/connection.h"

namespace qv::folders {

std::optional<parameters::FolderContentsMark> StoredParameterFolder::ContentsMark() {
  const auto client = outlook::AsFolder(Folder());
  if (!client || !client->Folder() || !client->Folder()->GetStore()) return std::nullopt;
  const mapi::FolderPtr& stored = client->Folder();
  const mapi::StorePtr& store = stored->GetStore();
  // A write not yet committed may still be rolled back: its count would
  // then stand for contents the folder no longer holds.
  if (store->Db().InTransaction()) return std::nullopt;
  const mapi::Store::ContentsStamp stamp = store->FolderStamp(stored->Id());
  return parameters::FolderContentsMark{store, stored->Id(), stamp.changes, stamp.dataVersion};
}

}  // namespace qv::folders
