#pragma once
// The fast path of the start-up: the folder set rebuilt from the folder
// definition cache (the folder-definition table in the "Startup Defaults"
// post of the root folder) in one read, when the cache belongs to this root
// and is complete. Every reason for refusing it is one line in the system
// error log.
#include <string>
#include <vector>

#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_load_session.h"
#include "addin/folders/folder_model.h"

namespace qv::folders {

// The lines written to the system error log.
inline constexpr const char* kCacheNoPost1 = "Message is Nothing-1";
inline constexpr const char* kCacheNoPost2 = "Message is Nothing-2";
inline constexpr const char* kCacheNoPost3 = "Message is Nothing-3";
inline constexpr const char* kCacheNoPost4 = "Message is Nothing-4";
inline constexpr const char* kCacheNotAdministrator = "Not an Administrator User";
inline constexpr const char* kCacheNoMessage = "Message is Nothing-5";
inline constexpr const char* kCacheEmpty = "rs-1";
inline constexpr const char* kCacheNoUsers = "No Users";
inline constexpr const char* kCacheNoRoot = "No IPM.Note.Quorvel";
inline constexpr const char* kCacheForeignRoot = "No Matching ID's";
inline constexpr const char* kCacheCancelled = "Shut Down";
inline constexpr const char* kCacheShortFolderId = "FolderID-1";
inline constexpr const char* kCacheNextRow = "NextFolder-1";
// "XML = " and the length of the table text.
std::string CacheTextLengthLine(std::size_t length);
// A cache must hold at least this many classes to be used.
inline constexpr std::int32_t kCacheMinimumClasses = 10;
// The alias every folder set has.
inline constexpr const char* kUsersAlias = "Users";
// The progress line of the load; the part in braces is the number of rows.
std::string ProcessingFoldersStatus(std::size_t count);

class FolderCacheReader {
 public:
  FolderCacheReader(FolderModel& model, FolderDefinitionStores& stores, const DefinitionStoreNeighbours& n,
                    FolderLoadSession& session)
      : model_(model), stores_(stores), n_(n), session_(session) {}

  // ReadFolderProperties: with `savedDefaults` False the folder definition
  // cache (a missing post is looked for in the online public folder, and
  // created in the root folder by a user FolderCacheRights allows), with
  // True the saved folder defaults. The table must hold a "Users" row and a
  // row "IPM.Note.Quorvel" for the folder that holds the table. True when
  // every row (but "Quorvel Personal", which the start-up sets up itself)
  // was loaded and the set holds at least ten classes: then the folder set
  // and the link-folder list are new and hold the loaded classes. On False
  // - a refused cache, a cancel, a row that cannot be loaded, too few
  // classes - the folder set and the link-folder list are as they were.
  bool ReadFolderProperties(bool savedDefaults);

 private:
  Variant FindCacheMessage();
  bool RootRowMatches(ado::Recordset& table, const Variant& message);
  bool HasRow(ado::Recordset& table, const std::string& alias, const char* missing);
  void ShowProgress(long rows);

  FolderModel& model_;
  FolderDefinitionStores& stores_;
  DefinitionStoreNeighbours n_;
  FolderLoadSession& session_;
};

}  // namespace qv::folders
