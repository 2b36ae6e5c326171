#pragma once
// The administrator's entries of the explorer's product menu, each a row
// of the dispatcher's chain that leaves it: the form templates published
// to the set's folders, the personal or the organisational forms library
// (rows 34 to 36), the folder set's saved defaults restored or saved (38,
// 39), the reports' definition files (52) and the language window (54).
//
// Restoring or saving the defaults changes the folder definitions every
// user of the set reads, so it runs only for a user who owns every folder
// it changes; anyone else is told which folder he does not own, and
// nothing is asked or written.
#include <optional>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"

namespace qv::commands {

// The texts the commands show.
inline constexpr const char* kRestoreDefaultsQuestion =
    "This option will reset ALL Quorvel Folder Properties to their default values. Please consult your "
    "Administrator Guide before applying this option. Please note that all users need to restart their Outlook "
    "Session for these settings to take effect. To change properties for a single folder, please use the Quorvel "
    "Folder Property Page.";
inline constexpr const char* kSaveDefaultsQuestion =
    "This option will save ALL Quorvel Folder Properties as the default Folder values. Please consult your "
    "Administrator Guide before applying this option. Please note that all users need to restart their Outlook "
    "Session for these settings to take effect. To change properties for a single folder, please use the Quorvel "
    "Folder Property Page.";
inline constexpr const char* kRestoreDefaultsCaption = "Restore Folder Defaults";
inline constexpr const char* kReadingDefaults = "Reading Folder Defaults...";
inline constexpr const char* kReportDefinitionsQuestion =
    "This option will create Report Definition Files for all Quorvel folders and place them in the Report "
    "Definitions folder. Do you wish to continue?";
inline constexpr const char* kReplaceSpacesQuestion =
    "If you are using Crystal Reports Version 9 or later, spaces between Table names must be replaced by an "
    "underscore (_). Do you wish to continue and replace spaces with underscores?";

// The publishing's target words.
inline constexpr const char* kPublishTargetFolder = "folder";
inline constexpr const char* kPublishTargetPersonal = "personal";
inline constexpr const char* kPublishTargetOrganization = "organization";

// What the commands ask of the session.
class FolderAdminService {
 public:
  virtual ~FolderAdminService() = default;
  // The form templates of the active explorer's selection published to the
  // target; the publishing asks the user first and reports itself.
  virtual void PublishForms(const std::string& target) = 0;
  // The refusal to show when the current user does not own a folder the
  // saved defaults' restore (or save) would change (it names the first
  // such folder); none when he owns them all.
  virtual std::optional<std::string> OwnerRefusal() = 0;
  // Every class of the set back to its saved default, written into the
  // folders (the service's own progress in the status window).
  virtual void RestoreFolderDefaults() = 0;
  // Every folder's definition stored as the saved defaults.
  virtual void SaveFolderDefaults() = 0;
  // The report definition files of every folder into "Report Definitions".
  virtual void CreateFieldDefinitionFiles(bool replaceSpaces) = 0;
  // The language window, modally.
  virtual void ShowLanguageSettings() = 0;
};

struct FolderAdminParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  FolderAdminService& admin;
};

// "Publish Form to Folder*", "Publish Form(s) to Personal*", "Publish Form
// to Organization*": the selection to the target.
class PublishFormsCommand final : public ChainCommand {
 public:
  PublishFormsCommand(const FolderAdminParts& parts, const char* target) : p_(parts), target_(target) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderAdminParts p_;
  const char* target_;
};

// "Restore Folder Defaults*" and "Save Folder Defaults*": for an owner of
// every folder, after a Yes to the warning.
class FolderDefaultsCommand final : public ChainCommand {
 public:
  FolderDefaultsCommand(const FolderAdminParts& parts, bool restore) : p_(parts), restore_(restore) {}
  void Run(DispatchClick& dispatch) override;

 private:
  // False (and the refusal shown) when the user does not own a folder.
  bool MayChangeEveryFolder();

  FolderAdminParts p_;
  bool restore_;
};

// "Create TTX": after a Yes, the definition files, spaces in table names
// made "_" after a second Yes.
class ReportDefinitionsCommand final : public ChainCommand {
 public:
  explicit ReportDefinitionsCommand(const FolderAdminParts& parts) : p_(parts) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderAdminParts p_;
};

// "Language Settings": the language window.
class LanguageSettingsCommand final : public ChainCommand {
 public:
  explicit LanguageSettingsCommand(const FolderAdminParts& parts) : p_(parts) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderAdminParts p_;
};

}  // namespace qv::commands
