#pragma once
// A required folder: a form's script or another program insists that the
// folder set holds a folder of an alias. A missing one is reported, and on
// an administrator's workstation (the start-up could create the folder
// property-page component) the user may pick an existing folder and set it
// up as that alias: a folder-location message, a class in the set, the
// saved folder defaults, the two key user fields and, when the "Forms"
// folder holds a form template for the alias, the form published, the
// fields reconciled with it and a table view applied.
//
// The answer tells the caller whether to go on: True when the folder is
// there or was set up, or the user chose to go on without it; False when the
// user chose to stop, or when the set-up failed - an error on the way is a
// failure, never a "go on".
#include <cstdint>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// The product's message box with buttons captioned as the caller says.
class CaptionedMessageBoxes {
 public:
  virtual ~CaptionedMessageBoxes() = default;
  // Shows the box (prompt translated, title "Quorvel") and returns its
  // result code; 0 when no box could be shown.
  virtual std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons,
                                   const std::vector<std::string>& captions = {}) = 0;
};

// What the set-up asks of the restore of the saved folder defaults.
class RequiredFolderDefaults {
 public:
  virtual ~RequiredFolderDefaults() = default;
  // Restores the class from the saved defaults (registered in the set, its
  // folder-location message rewritten); the class to go on with.
  virtual FolderClassPtr RestoreFolderDefaults(const FolderClassPtr& cls) = 0;
};

// What the set-up asks of the folder user fields and of the publishing of
// forms.
class RequiredFolderForms {
 public:
  virtual ~RequiredFolderForms() = default;
  // Adds a folder-level user-defined field of the type (1 text).
  virtual void AddFieldToFolder(const Variant& folder, const std::string& name, std::int32_t type) = 0;
  // Publishes a form template to its folder, without a question.
  virtual void PublishFormToFolder(const Variant& templateItem) = 0;
  // Adds to the folder the fields its forms use that it lacks (standard
  // forms ignored); the folder to go on with.
  virtual Variant ReconcileFolderFields(const Variant& folder) = 0;
};

// The restore of the saved defaults as the folder-class defaults do it:
// one class, its folder-location message rewritten; a class the saved
// defaults do not hold goes on as it was.
class ClassDefaultsForRequiredFolder : public RequiredFolderDefaults {
 public:
  explicit ClassDefaultsForRequiredFolder(FolderClassDefaults& defaults) : defaults_(defaults) {}
  FolderClassPtr RestoreFolderDefaults(const FolderClassPtr& cls) override;

 private:
  FolderClassDefaults& defaults_;
};

struct RequiredFolderNeighbours {
  // The folder set, its directory (GetFolderByAlias) and the lookups by
  // folder (GetAliasByFolder).
  FolderModel& model;
  // The client's NameSpace (PickFolder).
  runtime::SessionObjects& objects;
  CaptionedMessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  // SafeItem: the Redemption folder wrapper of a client folder.
  runtime::ItemIdentity& identity;
  // Whether the start-up could create the folder property-page component.
  WorkstationNotes& workstation;
  RequiredFolderDefaults& defaults;
  RequiredFolderForms& forms;
};

inline constexpr const char* kRequiredSearchKeyField = "qvSearchKey";
inline constexpr const char* kRequiredLinksField = "qvLinks";
inline constexpr const char* kRequiredFormsAlias = "Forms";

class RequiredFolder {
 public:
  explicit RequiredFolder(RequiredFolderNeighbours& neighbours) : n_(neighbours) {}

  // See above. `messageClass`, when given, is the default message class a
  // picked folder of no alias must have (letter case ignored). Raises
  // nothing.
  bool Require(const std::string& alias, const std::string& messageClass = {});

 private:
  bool SetUp(const std::string& alias, const std::string& messageClass);
  // The folder the user accepts; Nothing when the picker was closed.
  Variant ChooseFolder(const std::string& alias, const std::string& messageClass);
  void ApplyFormTemplate(const std::string& alias, Variant& folder, FolderClassPtr& cls);
  void Pump();

  RequiredFolderNeighbours& n_;
};

}  // namespace qv::folders
