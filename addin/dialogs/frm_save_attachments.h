#pragma once
// The save-attachments dialog (frmSaveAttachments): a check-box list of a
// mail's attachments, the location they go to and the choices of removing
// them and putting shortcuts in their place. "&Save" leaves the chosen
// names, each followed by ";", in the form's Tag and hides the form;
// "C&ancel" and the close box leave the Tag empty.
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/folder_picker.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

class frmSaveAttachments : public forms::WindowForm {
 public:
  frmSaveAttachments(runtime::Translator& translator, modFileSystem::FolderPicker& picker);

  // "QV" document items, "SP" web location, "FS" file-system folder; set
  // before the form loads, as its load fits the boxes to it.
  void SetSaveType(const std::string& type) { saveType_ = type; }
  const std::string& SaveType() const { return saveType_; }
  // The Name of the "Documents" folder, shown for "QV".
  void SetDocumentsName(const std::string& name) { documentsName_ = name; }

  std::shared_ptr<forms::ListBox> lstFiles() { return Ctl<forms::ListBox>("lstFiles"); }
  std::shared_ptr<forms::TextBox> txtLocation() { return Ctl<forms::TextBox>("txtLocation"); }
  std::shared_ptr<forms::CheckBox> chkRemoveAttachments() { return Ctl<forms::CheckBox>("chkRemoveAttachments"); }
  std::shared_ptr<forms::CheckBox> chkReplaceWithShortcut() { return Ctl<forms::CheckBox>("chkReplaceWithShortcut"); }
  std::shared_ptr<forms::CheckBox> chkSaveAsDocument() { return Ctl<forms::CheckBox>("chkSaveAsDocument"); }
  std::shared_ptr<forms::CheckBox> chkOpenDocuments() { return Ctl<forms::CheckBox>("chkOpenDocuments"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }
  std::shared_ptr<forms::CommandButton> cmdBrowse() { return Ctl<forms::CommandButton>("cmdBrowse"); }

 protected:
  void Design() override;
  void OnLoad() override;

 private:
  void SelectAll(bool selected);
  void EnableSave();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdBrowse_Click();
  std::string T(const std::string& text) { return translator_.Translate(text); }

  runtime::Translator& translator_;
  modFileSystem::FolderPicker& picker_;
  std::string saveType_ = "QV";
  std::string documentsName_;
  std::vector<Connection> wiring_;
};

// A new dialog for every showing; the last one stays reachable until the
// next (the host's scripts and the tests press its buttons).
class SaveAttachmentsForms {
 public:
  SaveAttachmentsForms(runtime::Translator& translator, modFileSystem::FolderPicker& picker)
      : translator_(translator), picker_(picker) {}
  std::shared_ptr<frmSaveAttachments> Make() {
    current_ = std::make_shared<frmSaveAttachments>(translator_, picker_);
    return current_;
  }
  std::shared_ptr<frmSaveAttachments> Current() const { return current_; }

 private:
  runtime::Translator& translator_;
  modFileSystem::FolderPicker& picker_;
  std::shared_ptr<frmSaveAttachments> current_;
};

}  // namespace qv::dialogs
