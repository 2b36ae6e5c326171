#pragma once
// The save-attachments dialog (frmSaveAttachments): a check-box list of a
// mail's attachments, the location they go to and the choices of removing
// them and putting shortcuts in their place. "&Save" leaves the ticked
// names, each followed by ";", in the form's Tag and hides the form;
// "C&ancel" (also Enter and Esc: it is the default button) and the close
// box leave the Tag empty. The dialog saves nothing itself.
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/folder_picker.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"
#include "platform/windows/shell.h"

namespace qv::dialogs {

// What the dialog needs beyond its controls: texts, the folder browser and
// the message box that tells the user when the location is no web address.
// A web address goes to the current desktop's shell (win::CurrentShell).
struct SaveAttachmentsParts {
  runtime::Translator& translator;
  modFileSystem::FolderPicker& picker;
  runtime::MessageBoxes& boxes;
};

// Whether the text (blanks around it aside) is a web address the shell may
// open: "http://" or "https://" (any case), a host after it, and no blank or
// control character anywhere. A local path, a program, "file:", "javascript:"
// and the like are not.
bool IsWebAddress(const std::string& text);

// The text shown when the location is no web address.
inline constexpr const char* kNoWebAddress =
    "Only a web address (http: or https:) can be opened here. The location is no web address:";

class frmSaveAttachments : public forms::WindowForm {
 public:
  explicit frmSaveAttachments(const SaveAttachmentsParts& parts);

  // "QV" document items, "SP" web location, "FS" file-system folder (any
  // other text counts as "QV"); set before the form loads, as its load fits
  // the boxes to it.
  void SetSaveType(const std::string& type) { saveType_ = type; }
  const std::string& SaveType() const { return saveType_; }
  // The Name of the "Documents" folder, shown for "QV".
  void SetDocumentsName(const std::string& name) { documentsName_ = name; }

  // The buttons from the ticks: Select All while fewer are ticked than
  // listed, Clear All and Save while at least one is ticked.
  void Status();

  std::shared_ptr<forms::ListBox> lstFiles() { return Ctl<forms::ListBox>("lstFiles"); }
  std::shared_ptr<forms::TextBox> txtLocation() { return Ctl<forms::TextBox>("txtLocation"); }
  std::shared_ptr<forms::CheckBox> chkRemoveAttachments() { return Ctl<forms::CheckBox>("chkRemoveAttachments"); }
  std::shared_ptr<forms::CheckBox> chkReplaceWithShortcut() { return Ctl<forms::CheckBox>("chkReplaceWithShortcut"); }
  std::shared_ptr<forms::CheckBox> chkSaveAsDocument() { return Ctl<forms::CheckBox>("chkSaveAsDocument"); }
  std::shared_ptr<forms::CheckBox> chkOpenDocuments() { return Ctl<forms::CheckBox>("chkOpenDocuments"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }
  std::shared_ptr<forms::CommandButton> cmdBrowse() { return Ctl<forms::CommandButton>("cmdBrowse"); }
  std::shared_ptr<forms::CommandButton> cmdSelectAll() { return Ctl<forms::CommandButton>("cmdSelectAll"); }
  std::shared_ptr<forms::CommandButton> cmdClearAll() { return Ctl<forms::CommandButton>("cmdClearAll"); }

 protected:
  void Design() override;
  void OnLoad() override;
  void OnActivate() override { Status(); }

 private:
  void TickAll(bool ticked);
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdBrowse_Click();
  std::string T(const std::string& text) { return parts_.translator.Translate(text); }

  SaveAttachmentsParts parts_;
  std::string saveType_ = "QV";
  std::string documentsName_;
  std::vector<Connection> wiring_;
};

// A new dialog for every showing; the last one stays reachable until the
// next (the host's scripts and the tests press its buttons).
class SaveAttachmentsForms {
 public:
  explicit SaveAttachmentsForms(const SaveAttachmentsParts& parts) : parts_(parts) {}
  std::shared_ptr<frmSaveAttachments> Make() {
    current_ = std::make_shared<frmSaveAttachments>(parts_);
    return current_;
  }
  std::shared_ptr<frmSaveAttachments> Current() const { return current_; }

 private:
  SaveAttachmentsParts parts_;
  std::shared_ptr<frmSaveAttachments> current_;
};

}  // namespace qv::dialogs
