#pragma once
// The options dialog of "Verify Custom Fields" (frmForms): the custom
// fields of every folder of the set checked against the fields of its form,
// either as a check that only logs the differences to the "System Log"
// folder, or with updates (fields added to the folders, fields added to or
// removed from the items, the forms republished and posted to the "Forms"
// folder, the forms as they were backed up to a folder of the file system).
// Shown modeless; after a run it reports how many issues were logged and
// can come back with the update options ticked.
//
// An update run changes the definitions and forms that every user of the
// folder set shares: it runs only for a user who owns every folder it
// changes; a check stays open to everyone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/folder_picker.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

// The texts the dialog shows (translated by the product's box or at load).
inline constexpr const char* kVerifyFieldsCaption = "Verify Custom Fields";
inline constexpr const char* kVerifyFieldsDetails =
    "This option will analyze ALL Quorvel Folders and Log Custom Field exceptions to the System Log Folder. Fields "
    "which exist on the Item but do not exist on the Folder Fields List may be added to the Folder. Similarly, fields "
    "which exist on the Folder but do not exist on the Item may be added to the Item. If required, the Custom Form "
    "will be republished to the Folder. The published form may optionally be posted to the Forms Folder. ";
inline constexpr const char* kPublishOnlyQuestion =
    "You have not chosen to update any Forms or Folders. Do you wish to Publish Forms to the Forms Folder only?";
inline constexpr const char* kPublishAndSaveQuestion =
    "You have not chosen to update any Forms or Folders. Do you wish to Publish Forms to the Forms Folder and Save "
    "Forms to ";
inline constexpr const char* kSecondScanQuestion = "Run another scan now and verify updates were successful?";
inline constexpr const char* kIssuesLogged = "} issue(s) were logged to the {";
inline constexpr const char* kReturnToVerify = " Return to Verify Custom Fields?";
inline constexpr const char* kSelectDirectory = "Select A Directory";
// An update run refused because the owner rights could not be checked.
inline constexpr const char* kRightsUnreadable =
    "The rights on the Quorvel Folders could not be read. Nothing has been changed.";

// What one verification run does: the seven arguments of VerifyCustomFields.
struct VerifyRunOptions {
  bool checkOnly = false;
  bool ignoreStdForms = false;
  bool addToFolder = false;
  bool addToItem = false;
  bool publishToFolder = false;
  bool removeFromItem = false;
  std::string fileSystem;
  bool operator==(const VerifyRunOptions&) const = default;
};

// What the dialog needs of the session.
class FormsDialogServices {
 public:
  virtual ~FormsDialogServices() = default;
  // The folder of alias "System Log": whether the set has it, its name, how
  // many items it holds (0 without it), and its first item deleted (False
  // when it could not be).
  virtual bool HasSystemLog() = 0;
  virtual std::string SystemLogName() = 0;
  virtual long SystemLogCount() = 0;
  virtual bool DeleteFirstLogItem() = 0;
  // The verification over every folder of the set, with its own progress in
  // the status window.
  virtual void VerifyCustomFields(const VerifyRunOptions& options) = 0;
  // The per-user setting "FormsFolder" of "Startup" (the backup folder).
  virtual std::string FormsFolder() = 0;
  virtual void SetFormsFolder(const std::string& folder) = 0;
  // The message that refuses an update run, naming the first folder it
  // would change that the current user does not own; none when the user
  // owns them all.
  virtual std::optional<std::string> UpdateRefusal() = 0;
};

class frmForms : public forms::WindowForm {
 public:
  frmForms(runtime::Translator& translator, runtime::MessageBoxes& boxes, modFileSystem::FolderPicker& picker,
           FormsDialogServices& services);

  std::shared_ptr<forms::Frame> Frame1() { return Ctl<forms::Frame>("Frame1"); }
  std::shared_ptr<forms::Frame> Frame2() { return Ctl<forms::Frame>("Frame2"); }
  std::shared_ptr<forms::Label> Label3() { return Ctl<forms::Label>("Label3"); }
  std::shared_ptr<forms::CheckBox> chkCheckOnly() { return Ctl<forms::CheckBox>("chkCheckOnly"); }
  std::shared_ptr<forms::CheckBox> chkIgnoreStdForms() { return Ctl<forms::CheckBox>("chkIgnoreStdForms"); }
  std::shared_ptr<forms::CheckBox> chkAddToFolder() { return Ctl<forms::CheckBox>("chkAddToFolder"); }
  std::shared_ptr<forms::CheckBox> chkRemoveFromItem() { return Ctl<forms::CheckBox>("chkRemoveFromItem"); }
  std::shared_ptr<forms::CheckBox> chkAddToItem() { return Ctl<forms::CheckBox>("chkAddToItem"); }
  std::shared_ptr<forms::CheckBox> chkPublishToFolder() { return Ctl<forms::CheckBox>("chkPublishToFolder"); }
  std::shared_ptr<forms::CheckBox> chkClearLog() { return Ctl<forms::CheckBox>("chkClearLog"); }
  std::shared_ptr<forms::CheckBox> chkBackupForms() { return Ctl<forms::CheckBox>("chkBackupForms"); }
  std::shared_ptr<forms::TextBox> txtFileSystem() { return Ctl<forms::TextBox>("txtFileSystem"); }
  std::shared_ptr<forms::CommandButton> cmdFileSystem() { return Ctl<forms::CommandButton>("cmdFileSystem"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }

 protected:
  void Design() override;
  void OnLoad() override;

 private:
  void CheckOnlyClicked();
  void AddToFolderClicked();
  void BackupRule();
  void cmdFileSystem_Click();
  void cmdOK_Click();
  // Deletes the log's items one by one, as many as it held; stops at the
  // first that cannot be deleted.
  void ClearLog();
  long LogCount();
  bool Ticked(const std::shared_ptr<forms::CheckBox>& box);
  void Run(const VerifyRunOptions& options);
  // The number of issues logged, as a message; then the dialog goes.
  void Report(long issues);
  std::string T(const std::string& text) { return translator_.Translate(text); }

  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
  modFileSystem::FolderPicker& picker_;
  FormsDialogServices& services_;
  std::vector<Connection> wiring_;
};

// The one dialog of the session: a click while it is shown brings it to
// the front; otherwise a new one is loaded. The last stays reachable (the
// tests press its buttons).
class FormsDialogs {
 public:
  FormsDialogs(runtime::Translator& translator, runtime::MessageBoxes& boxes, modFileSystem::FolderPicker& picker,
               FormsDialogServices& services)
      : translator_(translator), boxes_(boxes), picker_(picker), services_(services) {}
  // Shows the dialog modeless.
  void ShowModeless();
  std::shared_ptr<frmForms> Current() const { return current_; }

 private:
  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
  modFileSystem::FolderPicker& picker_;
  FormsDialogServices& services_;
  std::shared_ptr<frmForms> current_;
};

}  // namespace qv::dialogs
