#include "addin/folders/folder_set.h"

#include "platform/automation/error.h"

namespace qv::folders {

std::string FolderSetNotBuilt::SetupAs() { return {}; }
bool FolderSetNotBuilt::ParametersFolderIsCachedCopy() { return false; }
bool FolderSetNotBuilt::RootInPersonalFile() { return false; }
bool FolderSetNotBuilt::FolderExists(const std::string&) { return false; }
bool FolderSetNotBuilt::FolderClassExists(const std::string&) { return false; }
std::vector<parameters::SetFolder> FolderSetNotBuilt::Folders() { return {}; }
parameters::ParameterFolderPtr FolderSetNotBuilt::ParametersFolder() { return nullptr; }
bool FolderSetNotBuilt::OfflineInPublicStore() { return false; }

stores::FolderClassPtr FolderSetNotBuilt::Find(const std::string&) { return nullptr; }
stores::FolderClassPtr FolderSetNotBuilt::Add(const std::string&) {
  Raise(err::ObjectNotSet, "Quorvel", "The folder model's folder set is not built yet");
}
std::vector<stores::FolderClassPtr> FolderSetNotBuilt::Classes() { return {}; }
Variant FolderSetNotBuilt::GetFolderByAlias(const std::string&) { return Variant::Nothing(); }
std::string FolderSetNotBuilt::GetAliasByFolder(const Variant&) { return {}; }
std::string FolderSetNotBuilt::GetParentFolderAlias(const Variant&) { return {}; }
stores::FolderClassPtr FolderSetNotBuilt::GetFolderClassByFolder(const Variant&) { return nullptr; }

}  // namespace qv::folders
