#pragma once
// The custom table views of the system's folders: saved to files (one per
// view, in the program folder's "Views" folder), restored from such files
// onto the folders of the current folder set, and the product's named view
// "Quorvel" made each folder's default view (with the folder's replication
// conflicts resolved by the last writer).
//
// A save writes the new files before it touches the old ones: each view file
// is replaced in one step, and only then are the saved-view files of views
// that no longer exist removed, so a save that fails half-way leaves every
// earlier file readable.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/cached_folders.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// One system folder met by the walk of a folder set: the folder and the
// alias its folder-location message carries (its subject).
struct SystemFolderEntry {
  std::string alias;
  Variant folder;
};

// What the views ask of the loading of the folder set: the walk of a folder
// tree.
class SystemFolderWalk {
 public:
  virtual ~SystemFolderWalk() = default;
  // The system folders under a root folder in walk order (the root first
  // when it carries the root marker, under "IPM.Note.Quorvel").
  virtual std::vector<SystemFolderEntry> OutlookFoldersHierarchy(const Variant& rootFolder) = 0;
};

// What the views reach; the session (or a test) keeps them alive.
struct FolderViewsNeighbours {
  // The session's folder set and its directory (GetFolderByAlias).
  FolderModel& model;
  // The client's NameSpace, clsGeneral's root folder, clsCDO's MAPIUtils.
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  SystemFolderWalk& walk;
  // FindMessageBySubjectAndType: the folder-location messages under a root.
  stores::RootTest& hiddenMessages;
  // GetPublicFolder / TryGetPublicFolder.
  stores::CachedFolders& cached;
  // IsCachedPublicFolder.
  stores::StoreClassification& classes;
};

inline constexpr const char* kProductViewName = "Quorvel";
// Outlook's table view type and the two folder properties the default views set.
inline constexpr std::int32_t kTableViewType = 0;
inline constexpr std::int32_t kResolveMethodTag = 0x3FE70003;
inline constexpr std::int32_t kDefaultViewEntryIdTag = 0x36160102;
inline constexpr std::int32_t kLastWriterWins = 1;

class FolderViews {
 public:
  explicit FolderViews(FolderViewsNeighbours& neighbours) : n_(neighbours) {}

  // Saves every custom table view of every system folder under the root
  // into the program folder's "Views" folder (`viewsFolderArgument` is not
  // used), then removes the saved-view files ("*_save_*.xml") of views that
  // no longer exist. A view whose file name would leave the folder is
  // refused with a message naming it; the files of its folder, and of a
  // folder whose views could not be read or written, are kept. Tells the
  // user how many views were saved. Nothing with a root of Nothing or when
  // the views folder cannot be made. Raises nothing. Returns the number of
  // view files written.
  std::int32_t SaveViews2XML(const Variant& fromFolderSet, const std::string& viewsFolderArgument = {});
  // Creates (or, with `overWrite`, replaces) the views the files of the
  // folder describe on the folders of the current folder set, then, when
  // any view was updated, sets the default views under the current root.
  // Tells the user how many files were processed and views updated.
  // Nothing when the folder is missing. Raises nothing. Returns the number
  // of views updated.
  std::int32_t RestoreViewsFromXML(const std::string& viewsFolderPath, bool overWrite = false);
  // For every system folder under the root (the current folder set without
  // one): conflicts resolved by the last writer, and the hidden named view
  // "Quorvel", when the folder has one, made its default view. Raises
  // nothing.
  void SetupDefaultViews(const Variant& rootFolder = Variant::Nothing());

  // The program folder's "Views" folder.
  static std::string ViewsFolder();

 private:
  std::vector<Variant> DefaultViewFolders(const Variant& rootFolder);
  void SetupDefaultView(const Variant& folder);
  void Pump();

  FolderViewsNeighbours& n_;
};

}  // namespace qv::folders
