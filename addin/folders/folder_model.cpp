/*
 * Holds the session's current folder set and passes the store session's questions on to it, to the
 * directory or to the lookups by folder. Classes and sets made here carry a weak reference to the
 * session token, which ends with the model. A load can take the set out, build another and put it
 * back, and folders_ points to a set throughout.
 */
#include "addin/folders/folder_model.h"

#include <utility>

#include "platform/automation/try.h"

namespace qv::folders {

// The token is declared ahead of folders_ in the class, so it exists when the first set is bound
// to it. That order must stay.
FolderModel::FolderModel(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects,
                         runtime::MessageBoxes& boxes, runtime::FieldPrefix& prefix,
                         StoreFolderAccess& conversions, FolderLookupNeighbours& neighbours)
    : services_{tracer, objects, boxes, prefix, conversions, *this},
      folders_(std::make_shared<colFolders>(tracer, std::weak_ptr<const void>(sessionToken_))),
      byFolder_(*this, neighbours) {}

// Replaces just the set: the link-folder list and the aliases cached by folder ID are left as they
// are.
void FolderModel::NewFolderSet() {
  folders_ = std::make_shared<colFolders>(services_.tracer, std::weak_ptr<const void>(sessionToken_));
}

// The empty replacement is made before the exchange, so an exception while making it leaves the
// old set in place.
std::shared_ptr<colFolders> FolderModel::TakeFolderSet() {
  return std::exchange(folders_,
                       std::make_shared<colFolders>(services_.tracer, std::weak_ptr<const void>(sessionToken_)));
}

void FolderModel::PutFolderSet(std::shared_ptr<colFolders> set) {
  // A null set becomes an empty one, because Folders() dereferences the pointer without a test.
  // The next line binds either kind to this session.
  if (!set) set = std::make_shared<colFolders>(services_.tracer);
  set->BindSession(std::weak_ptr<const void>(sessionToken_));
  folders_ = std::move(set);
}

FolderClassPtr FolderModel::NewFolderClass() {
  return std::make_shared<clsFolder>(services_, std::weak_ptr<const void>(sessionToken_));
}

stores::FolderClassPtr FolderModel::Find(const std::string& alias) { return folders_->Item(alias); }

// The alias is set on the class before it joins the set, so the class and its key agree from the
// start.
stores::FolderClassPtr FolderModel::Add(const std::string& alias) {
  FolderClassPtr cls = NewFolderClass();
  cls->SetFolderAlias(alias);
  return folders_->add(cls, alias);
}

// Gives a separate list of shared pointers: later additions to the set do not show in it, but
// changes to a class do.
std::vector<stores::FolderClassPtr> FolderModel::Classes() {
  std::vector<stores::FolderClassPtr> classes;
  for (const FolderClassPtr& cls : folders_->Classes()) classes.push_back(cls);
  return classes;
}

Variant FolderModel::GetFolderByAlias(const std::string& alias) { return directory_.GetFolderByAlias(alias); }

std::string FolderModel::GetAliasByFolder(const Variant& folder) { return byFolder_.GetAliasByFolder(folder); }

std::string FolderModel::GetParentFolderAlias(const Variant& folder) {
  return byFolder_.GetParentFolderAlias(folder);
}

// Leaves newClass at its default of false, so a folder without a class gives null here.
stores::FolderClassPtr FolderModel::GetFolderClassByFolder(const Variant& folder) {
  return byFolder_.GetFolderClassByFolder(folder);
}

Variant FolderModel::GetParentFolderByFolder(const Variant& folder) {
  return byFolder_.GetParentFolderByFolder(folder);
}

}  // namespace qv::folders
