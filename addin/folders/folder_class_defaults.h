#pragma once
// Creation, reset and saved defaults of folder classes: a class registered
// in the session's folder set (AddFolderClass), a new empty class, the whole
// folder set saved as the saved folder defaults on the root marker
// (WriteFolderDefaults), a class removed with its folder-location messages
// and brought back from the saved defaults (ResetFolderClass), the saved
// defaults of one class read without changing anything
// (GetFolderClassDefaults), and one class or all of them restored from the
// saved defaults (RestoreFolderDefaults). Nothing here shows a message or
// raises: a failed step is passed over.
#include <memory>
#include <string>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/status_cancel.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// The alias of the user's personal folder, never restored from the saved
// defaults, and of the root folder's class, whose message the restore
// never rewrites.
inline constexpr const char* kDefaultsPersonalAlias = "Quorvel Personal";
inline constexpr const char* kDefaultsRootAlias = "IPM.Note.Quorvel";

// What the saves and the restore ask of the folder-definition table's two
// stores (the cache and the saved defaults on the root marker).
class FolderDefaultsStore {
 public:
  virtual ~FolderDefaultsStore() = default;
  // The saved folder defaults as an open table; nullptr when there are none.
  virtual std::shared_ptr<ado::Recordset> ReadFolderDefaults() = 0;
  // The live folder set written as the saved defaults (True) or as the
  // folder definition cache (False).
  virtual bool WriteFolderProperties(bool savedDefaults) = 0;
  // The root marker as a CDO message; Nothing when there is none.
  virtual Variant FindRootMarker() = 0;
};

struct FolderDefaultsNeighbours {
  FolderModel& model;
  FolderLocationWriter& writer;
  FolderDefaultsStore& store;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  runtime::Translator& translator;
};

class FolderClassDefaults {
 public:
  explicit FolderClassDefaults(const FolderDefaultsNeighbours& n) : n_(n) {}

  // Registers the class under its alias (an entry of that key goes, the
  // class comes last); the class, or nullptr when it could not be added.
  FolderClassPtr AddFolderClass(const FolderClassPtr& cls);
  // A new empty class, in no folder set.
  FolderClassPtr NewFolderClass();

  // Without a table: every class with a folder has its folder-location
  // message rewritten, then the folder set is saved as the saved defaults
  // on the root marker; Empty. With a table of at least one row: the table
  // is stored as it is into the root marker's "FolderDefaultsXML" and
  // returned; Empty when it has no rows or there is no root marker.
  Variant WriteFolderDefaults(const std::shared_ptr<ado::Recordset>& table = nullptr);

  // Removes the class of the alias (an association folder's class by its
  // pair) and deletes its folder's folder-location messages; with
  // `loadDefault` it is then restored from the saved defaults and that
  // class is the answer. With `loadDefault` and no saved row for the class,
  // nothing is removed and the live class (nullptr when none) is the answer.
  // Without `loadDefault` the answer is nullptr.
  FolderClassPtr ResetFolderClass(const std::string& alias, bool loadDefault = true);

  // The class as the saved defaults hold it: a new class filled from the
  // saved row (with the live class's folder ID and store ID), else the live
  // class, else a bare class of the alias. Nothing is registered, written
  // or added to the link-folder list.
  FolderClassPtr GetFolderClassDefaults(const std::string& alias1, const std::string& alias2 = {});

  // Restores the class `cls` names (its alias), or with `cls` null or
  // pointing at null every class of the saved defaults, registering each
  // restored class in the folder set (in place of the live one) and, with
  // `saveDefaults`, writing its folder-location message and, at the end,
  // the folder definition cache. `cls`, when given, receives the class
  // restored last.
  void RestoreFolderDefaults(bool saveDefaults = true, FolderClassPtr* cls = nullptr);

 private:
  enum class RestoreMode { Register, ReadOnly };
  // The class restored last; nullptr when no row was restored.
  FolderClassPtr Restore(bool saveDefaults, FolderClassPtr* cls, RestoreMode mode);
  // The saved row of the alias selected in the table; false when there is
  // none or the selection cannot be made.
  static bool SelectAlias(ado::Recordset& table, const std::string& alias);
  bool FillFromRow(ado::Recordset& table, clsFolder& cls);
  void DeleteLocationMessages(const Variant& cdoFolder);
  std::string RootStoreId();

  FolderDefaultsNeighbours n_;
};

}  // namespace qv::folders
