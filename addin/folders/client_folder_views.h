#pragma once
// The views of the system's folders as forms' scripts and the other
// programs ask for them through ClientObject (family "folders.views"):
// SaveViews2XML, RestoreViewsFromXML and SetupDefaultViews, answered by the
// session's FolderViews.
#include <memory>

#include "addin/folders/folder_views.h"

namespace qv::folders {

inline constexpr const char* kFolderViewsFamily = "folders.views";

// Registers the family for its lifetime; the members leave with it. A
// member called after the session has gone does nothing. SaveViews2XML and
// RestoreViewsFromXML answer Empty; SetupDefaultViews answers nothing.
class ClientFolderViews {
 public:
  explicit ClientFolderViews(FolderViews& views);
  ~ClientFolderViews();
  ClientFolderViews(const ClientFolderViews&) = delete;
  ClientFolderViews& operator=(const ClientFolderViews&) = delete;

 private:
  struct Link {
    FolderViews* views;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
