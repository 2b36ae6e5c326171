/*
 * Adapts one StoreFolders to two interfaces of the folder model: conversions and paths go to its
 * conversion and paths parts, parameter views to its cached part. Both adapters hold only a
 * reference, so the StoreFolders must outlive them.
 */
#pragma once
// The store session's answers to the folder model: the conversions between
// a client folder and its CDO folder, folder paths, and the cached-folder
// resolution the folder set's parameter views ask for.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_parameter_views.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

class SessionFolderAccess : public folders::StoreFolderAccess {
 public:
  explicit SessionFolderAccess(stores::StoreFolders& folders) : folders_(folders) {}
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
    return folders_.conversion.MapiFolder2OutlookFolder(cdoFolder);
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override {
    // The conversion takes its session by reference. This caller has none to offer, so a local
    // that starts as Nothing stands in and is dropped on return.
    Variant session = Variant::Nothing();
    return folders_.conversion.OutlookFolder2MapiFolder(folder, session);
  }
  // Hands on the caller's own session variable by reference, so whatever the conversion leaves in
  // it is there for the caller's next conversion.
  Variant OutlookFolder2MapiFolderIn(const Variant& folder, Variant& session) override {
    return folders_.conversion.OutlookFolder2MapiFolder(folder, session);
  }
  std::string GetFolderPath(const Variant& folder) override { return folders_.paths.GetFolderPath(folder); }
  Variant GetFolderByPath(const std::string& path) override { return folders_.paths.GetFolderByPath(path); }
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
    return folders_.conversion.IsSameFolderOrItem(first, second);
  }

 private:
  stores::StoreFolders& folders_;
};

class SessionParameterFolders : public folders::ParameterFolderResolution {
 public:
  explicit SessionParameterFolders(stores::StoreFolders& folders) : folders_(folders) {}
  Variant ResolveFolder(const Variant& folder) override { return folders_.cached.ResolveFolder(folder); }
  Variant GetPublicFolder(const Variant& folder) override { return folders_.cached.GetPublicFolder(folder); }

 private:
  stores::StoreFolders& folders_;
};

}  // namespace qv::session
