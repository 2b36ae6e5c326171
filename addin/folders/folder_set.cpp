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

Variant FolderSetNotBuilt::FolderClassByFolder(const Variant&) { return Variant::Nothing(); }
Variant FolderSetNotBuilt::NewFolderClass() {
  Raise(err::ObjectNotSet, "Quorvel", "The folder model's folder classes are not built yet");
}
void FolderSetNotBuilt::AddFolderClass(const Variant&, const std::string&) {
  Raise(err::ObjectNotSet, "Quorvel", "The folder model's folder set is not built yet");
}
std::vector<Variant> FolderSetNotBuilt::FolderClasses() { return {}; }

}  // namespace qv::folders
