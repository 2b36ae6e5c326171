#pragma once
// The store session's folder services joined: the conversions, the folder
// paths and the cached-folder resolution, lent to the folder helpers as
// FolderConversions. The paths resolve through this object; the resolution
// builds and follows paths.
#include <string>

#include "addin/stores/cached_folders.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/folder_paths.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"

namespace qv::stores {

class StoreFolders : public FolderConversions {
 public:
  StoreFolders(StoreContext& context, StoreClassification& classes)
      : conversion(context, classes), paths(context, *this), cached(context, classes, paths) {}

  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
    return conversion.MapiFolder2OutlookFolder(cdoFolder);
  }
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
    return conversion.IsSameFolderOrItem(first, second);
  }
  std::string GetFolderPath(const Variant& folder) override { return paths.GetFolderPath(folder); }
  Variant ResolveFolder(const Variant& folder) override { return cached.ResolveFolder(folder); }
  Variant ValidMAPIfolder(const Variant& folder) override { return conversion.ValidMAPIfolder(folder); }

  FolderConversion conversion;
  FolderPaths paths;
  CachedFolders cached;
};

}  // namespace qv::stores
