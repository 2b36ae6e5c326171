#include "host/session_program_folder.h"

#include <iterator>
#include <memory>
#include <vector>

#include "platform/automation/undo_on_throw.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"

namespace qv::host {

namespace {

void RemoveStoreFileAt(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(path.string() + suffix, ignored);
  }
}

// Makes the store file at `temp` whose store id names `final`, with the tree
// below its top folder, and closes it.
void MakeFolderSetFile(const std::filesystem::path& temp, const std::filesystem::path& final,
                       const std::filesystem::path& treeFile, const std::string& clientVersion) {
  const outlook::FolderTree tree = outlook::LoadFolderTree(treeFile.string());
  // A profile and a client of their own: the user's profile never sees the
  // file while it is made, and its forms are published into the file only.
  auto scratch = mapi::Profile::InMemory();
  mapi::StoreOptions options;
  options.displayName = kDefaultSetStoreName;
  options.filePath = final.string();
  auto file = scratch->CreateStoreFile(temp.string(), options);
  outlook::SessionOptions client;
  client.version = clientVersion;
  auto session = outlook::Session::Create(scratch, client);
  outlook::RegisterViewControlKind(session);
  outlook::CreateFolderTree(*session, tree, file->Root());
  session.reset();
  file.reset();
  scratch.reset();
}

}  // namespace

std::filesystem::path ProgramFolderOf(const std::filesystem::path& profileDir) {
  return profileDir / kProgramFolderName;
}

bool PrepareProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& treeFile,
                          const std::string& clientVersion) {
  std::filesystem::create_directories(folder);
  const auto final = folder / kDefaultSetFileName;
  std::error_code ec;
  if (std::filesystem::symlink_status(final, ec).type() != std::filesystem::file_type::not_found) return false;
  if (treeFile.empty()) return false;
  const auto temp = folder / (std::string(kDefaultSetFileName) + ".making");
  // A run that was killed while making it left this behind.
  RemoveStoreFileAt(temp);
  UndoOnThrow removeTemp([&temp] { RemoveStoreFileAt(temp); });
  MakeFolderSetFile(temp, final, treeFile, clientVersion);
  std::filesystem::rename(temp, final);
  RemoveStoreFileAt(temp);
  return true;
}

void PlaceShippedProgramFiles(const std::filesystem::path& folder, const std::filesystem::path& shippedFolder) {
  if (shippedFolder.empty()) return;
  std::error_code ec;
  std::vector<const char*> names{kShippedHandCursor};
  names.insert(names.end(), std::begin(kShippedFaceFiles), std::end(kShippedFaceFiles));
  for (const char* name : names) {
    std::filesystem::copy_file(shippedFolder / name, folder / name, std::filesystem::copy_options::skip_existing, ec);
  }
  std::filesystem::copy_file(shippedFolder / kShippedUsersGuide, folder / kShippedUsersGuide,
                             std::filesystem::copy_options::update_existing, ec);
}

}  // namespace qv::host
