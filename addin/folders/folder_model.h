#pragma once
// The session's folder model: the one global folder set (made anew each
// time the folder set is loaded), the services its folder classes reach,
// and the folder set as the store session sees it (stores::FolderSet). The
// add-in's session builds one and hands it to the parts that ask.
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_collection.h"
#include "addin/folders/folder_directory.h"
#include "addin/folders/folder_lookups.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"

namespace qv::folders {

class FolderModel : public stores::FolderSet, public FolderLookups {
 public:
  FolderModel(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects, runtime::MessageBoxes& boxes,
              runtime::FieldPrefix& prefix, StoreFolderAccess& conversions, FolderLookupNeighbours& neighbours);

  // The session's folder set.
  colFolders& Folders() { return *folders_; }
  // The same, as scripts are handed it.
  std::shared_ptr<colFolders> FolderSetObject() { return folders_; }
  // Replaces the folder set by a new, empty one; classes already handed out
  // live on with their holders.
  void NewFolderSet();
  // Takes the folder set out (an empty one takes its place), and puts a set
  // in place of the current one: a load builds its set aside and puts it in
  // only when it is complete.
  std::shared_ptr<colFolders> TakeFolderSet();
  void PutFolderSet(std::shared_ptr<colFolders> set);
  // A new, empty folder class of this session, in no folder set.
  FolderClassPtr NewFolderClass();
  // The class under that key (any case), nullptr when none.
  FolderClassPtr FolderClassByKey(const std::string& alias) { return folders_->Item(alias); }
  // The link-folder list: the classes whose IncludeInLinks is set, offered
  // as link targets; filled with the folder set and kept in step with each
  // written folder definition.
  std::vector<FolderClassPtr>& LinkFolders() { return linkFolders_; }

  // stores::FolderSet
  stores::FolderClassPtr Find(const std::string& alias) override;
  stores::FolderClassPtr Add(const std::string& alias) override;
  std::vector<stores::FolderClassPtr> Classes() override;
  Variant GetFolderByAlias(const std::string& alias) override;
  std::string GetAliasByFolder(const Variant& folder) override;
  std::string GetParentFolderAlias(const Variant& folder) override;
  stores::FolderClassPtr GetFolderClassByFolder(const Variant& folder) override;

  // FolderLookups
  Variant GetParentFolderByFolder(const Variant& folder) override;

  FolderClassServices& Services() { return services_; }
  // The lookups by alias, and by folder and item.
  FolderDirectory& Directory() { return directory_; }
  FolderLookupsByFolder& ByFolder() { return byFolder_; }

 private:
  // Lives as long as the model: the classes and sets it made and handed to
  // scripts know by it whether the session's services are still there.
  std::shared_ptr<const bool> sessionToken_ = std::make_shared<const bool>(true);
  FolderClassServices services_;
  std::shared_ptr<colFolders> folders_;
  std::vector<FolderClassPtr> linkFolders_;
  FolderDirectory directory_{*this};
  FolderLookupsByFolder byFolder_;
};

}  // namespace qv::folders
