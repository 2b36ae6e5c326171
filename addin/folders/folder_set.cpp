/*
 * Gives fixed answers that need no folder model: false, empty text, an empty list or a null
 * folder. No state is read or changed, so the methods can be called at any time and in any order.
 */
#include "addin/folders/folder_set.h"

namespace qv::folders {

std::string FolderSetNotBuilt::SetupAs() { return {}; }
bool FolderSetNotBuilt::ParametersFolderIsCachedCopy() { return false; }
bool FolderSetNotBuilt::RootInPersonalFile() { return false; }
bool FolderSetNotBuilt::FolderExists(const std::string&) { return false; }
bool FolderSetNotBuilt::FolderClassExists(const std::string&) { return false; }
std::vector<parameters::SetFolder> FolderSetNotBuilt::Folders() { return {}; }
parameters::ParameterFolderPtr FolderSetNotBuilt::ParametersFolder() { return nullptr; }
bool FolderSetNotBuilt::OfflineInPublicStore() { return false; }
void FolderSetNotBuilt::ForgetFolderPaths() {}


}  // namespace qv::folders
