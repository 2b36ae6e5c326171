// The folder directory's answers about the session: the folder set as
// scripts get it, the root folder, the CDO form of a folder, the server of
// the root's replica and the names of the public folder tree.
#include <memory>
#include <string>

#include "addin/folders/folder_directory.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

constexpr const char* kSessionDirectoryModule = "ClientObject";
// The low half of a MAPI property tag is its type: 001E marks a text, and 0102 in the next tag a
// binary value.
constexpr std::int32_t kTagReplicaServer = 0x6644001E;
constexpr std::int32_t kTagFavoritesEntryId = 0x66300102;

}  // namespace

Variant FolderDirectory::GetFolders(bool foldersOnly) {
  if (!SessionHasClientObject()) return Variant::Nothing();
  if (!foldersOnly) {
    // Traced only on this branch, because FoldersInAliasOrder opens a "GetFolders" scope of its
    // own for the other one.
    modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "GetFolders");
    return Variant(ObjectPtr(model_.FolderSetObject()));
  }
  auto folders = Collection::Create();
  for (const auto& entry : FoldersInAliasOrder()) {
    // A Collection's keys ignore letter case: an alias met before in other
    // letters is left out, and the folders after it still come.
    if (folders->Contains(entry.first)) continue;
    // A folder that cannot be added is left out without ending the loop.
    Try([&] { folders->Add(entry.second, entry.first); });
  }
  return Variant(ObjectPtr(folders));
}

Variant FolderDirectory::QuorvelFolder() {
  const auto& general = model_.Services().objects.General;
  // Raised outside any Try, so a session without its state object reaches the caller as an error,
  // unlike the other lookups here, which answer with Nothing or an empty text.
  if (!general) Raise(err::ObjectNotSet, kSessionDirectoryModule, "The session state object is not made");
  return general->QuorvelFolder();
}

Variant FolderDirectory::OutlookFolder2MapiFolder(const Variant& folder, Variant& session) {
  modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "OutlookFolder2MapiFolder");
  // The refresh has its own Try, so the conversion is still attempted when OnLine fails or there
  // is no clsCDO object.
  Try([&] {
    if (std::shared_ptr<clsCDO> cdo = stores::CdoOf(model_.Services().objects)) cdo->OnLine();
  });
  return ValueOr([&] { return model_.Services().conversions.OutlookFolder2MapiFolderIn(folder, session); },
                 Variant::Nothing());
}

std::string FolderDirectory::GetExchangeServer() {
  modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "GetExchangeServer");
  return ValueOr(
      [&] {
        Variant server = stores::RedemptionFolderField(stores::QuorvelFolderOf(model_.Services().objects),
                                                       kTagReplicaServer);
        // A property that is Null or Empty gives the same empty text as a read that raises.
        return server.IsNull() || server.IsEmpty() ? std::string() : server.ToString();
      },
      std::string());
}

std::string FolderDirectory::PublicFoldersPath() {
  modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "PublicFoldersPath");
  std::shared_ptr<clsCDO> cdo = stores::CdoOf(model_.Services().objects);
  return cdo ? cdo->PublicStoreName() : std::string();
}

std::string FolderDirectory::AllPublicFoldersPath() {
  modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "AllPublicFoldersPath");
  std::shared_ptr<clsCDO> cdo = stores::CdoOf(model_.Services().objects);
  return cdo ? cdo->AllPublicFoldersName() : std::string();
}

std::string FolderDirectory::FavoritesFoldersPath() {
  modQVL::TraceScope trace(model_.Services().tracer, kSessionDirectoryModule, "FavoritesFoldersPath");
  const runtime::SessionObjects& objects = model_.Services().objects;
  std::shared_ptr<clsCDO> cdo = stores::CdoOf(objects);
  if (!cdo) return {};
  // The lookup runs only while the Favorites name is unknown, and it needs the public store's name
  // to pick the store. A name once found is kept in clsCDO, so later calls go straight to the
  // return.
  if (cdo->PublicFavoritesName().empty() && !cdo->PublicStoreName().empty()) {
    Try([&] {
      // This local does not hide the namespace of the same name: before "::" the language looks
      // only for namespaces, types and templates, so stores::FieldValue below still resolves.
      Variant stores = GetMember(cdo->Session(), "InfoStores");
      const std::int32_t count = GetMember(stores, "Count").ToLong();
      // InfoStores counts from 1. The first store with the public store's name decides the
      // outcome: both returns below leave the lambda, not the method, and without an entry ID or a
      // folder object the name stays empty and is looked up again at the next call.
      for (std::int32_t i = 1; i <= count; ++i) {
        Variant store = CallMember(stores, "Item", {Variant::Long(i)});
        if (GetMember(store, "Name").ToString() != cdo->PublicStoreName()) continue;
        const std::string favoritesId = stores::FieldValue(store, kTagFavoritesEntryId).ToString();
        if (favoritesId.empty()) return;
        Variant favorites = CallMember(stores::NameSpaceOf(objects), "GetFolderFromID",
                                       {Variant(favoritesId), GetMember(store, "ID")});
        if (favorites.HoldsObject()) cdo->SetPublicFavoritesName(GetMember(favorites, "Name").ToString());
        return;
      }
    });
  }
  return cdo->PublicFavoritesName();
}

}  // namespace qv::folders
