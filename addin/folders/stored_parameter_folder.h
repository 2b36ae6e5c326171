#pragma once
// The "Parameters" folder of the folder set: the client's folder object,
// whose contents' mark is its store's count of changes to that folder
// (mapi::Store::FolderStamp), so that a read asking for the folder afresh
// keeps the parameters read while nothing in the folder changed.
#include <optional>

#include "addin/parameters/outlook_parameter_folder.h"
#include "addin/parameters/parameter_store.h"

namespace qv::folders {

class StoredParameterFolder final : public parameters::OutlookParameterFolder {
 public:
  using OutlookParameterFolder::OutlookParameterFolder;
  // Nullopt for a folder object that is not the client's own (nothing to
  // count its changes by).
  std::optional<runtime::FolderContentsMark> ContentsMark() override;
};

}  // namespace qv::folders
