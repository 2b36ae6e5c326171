#pragma once
// Where the state the session keeps from the shared public store lives, and
// how it is read again (shared_state_follower.h): the folder set from the
// folder definition cache of the root folder, the parameters by the
// loader's refresh, the pick-list cache emptied (its lists fill it again as
// they are next read).
#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_model.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/shared_state_follower.h"

namespace qv::session {

struct SharedStateParts {
  runtime::SessionObjects& objects;
  parameters::ParameterSession& parameters;
  parameters::LoadedParameters& loaded;
  parameters::ParameterLoader& loader;
  folders::FolderModel& folderModel;
  folders::FolderCacheReader& folderCache;
};

class SessionSharedStateSources final : public SharedStateSources {
 public:
  explicit SessionSharedStateSources(const SharedStateParts& parts) : p_(parts) {}
  // The root folder, the folder of the parameters' class, the folder the
  // loaded "System Folder Aliases" name "PickLists".
  Variant FolderOf(SharedState state) override;
  // The folder set: from the folder definition cache into a new set; a
  // cache that cannot be read leaves the set as it was.
  void Reload(SharedState state) override;

 private:
  SharedStateParts p_;
};

}  // namespace qv::session
