#pragma once
// The views of the system's folders as forms' scripts and the other
// programs ask for them through ClientObject (family "folders.views"):
// SaveViews2XML, RestoreViewsFromXML and SetupDefaultViews, answered by the
// session's FolderViews.
#include <memory>

#include "addin/folders/folder_views.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kFolderViewsFamily = "folders.views";

// RegisterMembers adds the family to the session's member table. A
// member called after this object has gone does nothing. SaveViews2XML and
// RestoreViewsFromXML answer Empty; SetupDefaultViews answers nothing.
class ClientFolderViews {
 public:
  explicit ClientFolderViews(FolderViews& views);
  ~ClientFolderViews();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientFolderViews(const ClientFolderViews&) = delete;
  ClientFolderViews& operator=(const ClientFolderViews&) = delete;

 private:
  struct Link {
    FolderViews* views;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
