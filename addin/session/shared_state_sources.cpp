#include "addin/session/shared_state_sources.h"

#include <memory>

#include "addin/parameters/outlook_parameter_folder.h"
#include "addin/stores/session_reads.h"

namespace qv::session {

namespace {

constexpr const char* kPickListsKey = "PickLists";

}  // namespace

Variant SessionSharedStateSources::FolderOf(SharedState state) {
  switch (state) {
    case SharedState::FolderSet:
      return stores::QuorvelFolderOf(p_.objects);
    case SharedState::Parameters: {
      const auto folder = std::dynamic_pointer_cast<parameters::OutlookParameterFolder>(p_.parameters.OpenParametersFolder());
      return folder ? folder->Folder() : Variant::Nothing();
    }
    case SharedState::PickLists:
      if (!p_.loaded.SystemFolderAliases.Contains(kPickListsKey)) return Variant::Nothing();
      return p_.folderModel.Directory().GetFolderByAlias(p_.loaded.SystemFolderAliases.Alias(kPickListsKey));
  }
  return Variant::Nothing();
}

void SessionSharedStateSources::Reload(SharedState state) {
  switch (state) {
    case SharedState::FolderSet:
      if (p_.folderCache.ReadFolderProperties(false)) p_.folderModel.ByFolder().ForgetCachedAliases();
      return;
    case SharedState::Parameters:
      p_.loader.Parameters(false);
      return;
    case SharedState::PickLists:
      if (p_.loaded.PickListCacheInUse) p_.loaded.NewPickListCache();
      return;
  }
}

}  // namespace qv::session
