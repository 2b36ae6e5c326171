#pragma once
// What the explorer menu's folder administration commands ask of the
// session: the form publishing over the active explorer's selection, the
// folder set's saved defaults, the reports' definition files, the language
// window, and the owner right the saved defaults' changes ask for.
#include <optional>
#include <string>

#include "addin/commands/folder_admin_commands.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_owner_check.h"
#include "addin/parameters/folder_language.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/session_root.h"
#include "addin/sync/field_definition_files.h"
#include "addin/sync/form_publishing.h"

namespace qv::session {

struct FolderAdminNeighbours {
  runtime::SessionObjects& objects;
  sync::FormPublishing& publishing;
  folders::FolderModel& model;
  stores::SessionRoot& root;
  folders::FolderOwnerCheck& owners;
  folders::FolderClassDefaults& defaults;
  sync::FieldDefinitionFiles& definitions;
  modLanguage::FolderLanguage& language;
};

class SessionFolderAdmin final : public commands::FolderAdminService {
 public:
  explicit SessionFolderAdmin(const FolderAdminNeighbours& neighbours) : n_(neighbours) {}

  void PublishForms(const std::string& target) override;
  // The root (its marker holds the saved defaults and the definition
  // cache), then every folder of the set's classes: the folders a restore
  // or a save writes the definitions into.
  std::optional<std::string> OwnerRefusal() override;
  void RestoreFolderDefaults() override { n_.defaults.RestoreFolderDefaults(true, nullptr); }
  void SaveFolderDefaults() override { n_.defaults.WriteFolderDefaults(); }
  void CreateFieldDefinitionFiles(bool replaceSpaces) override {
    n_.definitions.CreateFieldDefinitionFiles("", replaceSpaces);
  }
  void ShowLanguageSettings() override { n_.language.ShowLanguageChooser(); }

 private:
  FolderAdminNeighbours n_;
};

}  // namespace qv::session
