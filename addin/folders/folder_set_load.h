#pragma once
// Loading the folder set of the session's root folder: from the folder
// definition cache when it is valid (FolderCacheReader), else by walking
// the folder tree under the root, reading each folder's hidden
// folder-location message into a new folder class, and rewriting the cache
// from what the walk found where this user may. Either way the folder-load
// script runs afterwards, and a set without a "Users" folder stops the
// start.
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_load_session.h"
#include "addin/folders/folder_model.h"
#include "addin/stores/root_discovery.h"
#include "platform/automation/variant.h"

namespace qv::folders {

inline constexpr const char* kUnableToLoadFoldersText =
    "Quorvel was unable to load your folders! Please contact your system administrator.";
inline constexpr const char* kNoUsersFolderText =
    "Quorvel cannot find the required folder Users! If you are working Offline, please ensure that all folders have "
    "been synchronized. Quorvel will now shut down.";
inline constexpr const char* kDuplicateFoldersText =
    "These folders carry the alias of a folder loaded before them and were not loaded:";
// The aliases whose folders are opened while the set loads (a part of this
// text, letter case ignored).
inline constexpr const char* kMainFolderAliases = "contacts,companies,e-mail,appointments,tasks,journals";

// One folder the walk found: the subject of its folder-location message
// (the alias), the message as a CDO message, and the client folder.
struct FolderWalkEntry {
  std::string alias;
  Variant message;
  Variant folder;
};

// What a walk of a folder tree found, in walk order (depth first, a folder
// before its subfolders); one entry per alias, letter case ignored.
struct FolderWalk {
  std::vector<FolderWalkEntry> entries;
  // False when a part of the tree could not be read.
  bool complete = true;
  // "<alias> (<folder name>)" of each folder left out because a folder
  // before it carries the same alias.
  std::vector<std::string> duplicates;
  bool Contains(const std::string& alias) const;
};

class FolderSetLoader {
 public:
  FolderSetLoader(FolderModel& model, FolderDefinitionStores& stores, FolderCacheReader& reader,
                  const DefinitionStoreNeighbours& n, FolderLoadSession& session)
      : model_(model), stores_(stores), reader_(reader), n_(n), session_(session) {}

  // GetQuorvelFolders: loads the folder set of clsGeneral's root folder
  // into the session's set (a walk fills a new, empty set). True when it
  // was loaded, by either path, and holds a "Users" folder whose folder
  // opens. False after a cancel, when nothing was found (the user is told;
  // the cancel flag set) or without "Users" (the shut-down message; the
  // cancel flag set). The cache is rewritten only after a walk that read
  // the whole tree, online or outside Exchange, with the status window up;
  // the table's writer asks FolderCacheRights itself.
  bool GetQuorvelFolders();

  // LoadQuorvelFolders: the walk from the root folder.
  FolderWalk LoadQuorvelFolders();
  // OutlookFoldersHierarchy: walks the folders of `folders` (the
  // subfolders of `parent`) and everything below them into `walk`; with an
  // empty walk the root marker of `parent` is entered first. A folder whose
  // message cannot be read is reported ("OutlookFoldersHierarchy - " and the
  // error) and the walk goes on with its subfolders and its siblings; the
  // walk is then incomplete. A second folder of an alias already entered
  // is left out and noted.
  void OutlookFoldersHierarchy(const Variant& parent, const Variant& folders, FolderWalk& walk);

  // A new class filled from a folder-location message as the walk loads
  // it; `folder` is the folder that holds the message. A class included in
  // links is appended to the link-folder list.
  FolderClassPtr ClassFromLocationMessage(const Variant& message, const std::string& alias, const Variant& folder,
                                          const std::string& rootStoreId);

 private:
  bool SlowPath(bool& walkComplete, std::size_t& count);
  Variant FindLocationMessage(const Variant& parent, const Variant& folder, const Variant& root);
  void AdvanceWalkProgress();
  void TraceLoadStep(const char* step);
  void ReportDuplicates(const FolderWalk& walk);

  FolderModel& model_;
  FolderDefinitionStores& stores_;
  FolderCacheReader& reader_;
  DefinitionStoreNeighbours n_;
  FolderLoadSession& session_;
  int progressValue_ = 0;
  int progressMax_ = 100;
};

// The folder set's loading as the root-folder discovery asks for it: the
// session's set put aside while a new one loads, and put back.
class SessionFolderSetLoading : public stores::FolderSetLoading {
 public:
  SessionFolderSetLoading(FolderModel& model, FolderSetLoader& loader) : model_(model), loader_(loader) {}
  void BeginNewSet() override;
  void RestorePreviousSet() override;
  // Leaves an empty set (the model always has one).
  void DropSet() override;
  bool GetQuorvelFolders() override { return loader_.GetQuorvelFolders(); }

 private:
  FolderModel& model_;
  FolderSetLoader& loader_;
  std::shared_ptr<colFolders> previous_;
};

}  // namespace qv::folders
