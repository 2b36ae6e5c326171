#pragma once
// What the verify-options dialog (frmForms) asks of the session: the
// folder set's "System Log", the custom-field verification over the set,
// the user's backup folder setting, and the owner right on every folder an
// update run changes.
#include <optional>
#include <string>

#include "addin/dialogs/frm_forms.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_owner_check.h"
#include "addin/folders/folder_user_fields.h"

namespace qv::session {

class SessionFormsDialog final : public dialogs::FormsDialogServices {
 public:
  SessionFormsDialog(folders::FolderModel& model, modQuorvel::FieldVerification& verification,
                     folders::FolderOwnerCheck& owners)
      : model_(model), verification_(verification), owners_(owners) {}

  bool HasSystemLog() override;
  std::string SystemLogName() override;
  long SystemLogCount() override;
  bool DeleteFirstLogItem() override;
  void VerifyCustomFields(const dialogs::VerifyRunOptions& options) override;
  std::string FormsFolder() override;
  void SetFormsFolder(const std::string& folder) override;
  // An update run changes every folder of the set the verification visits
  // (each class with a folder): the user must own them all.
  std::optional<std::string> UpdateRefusal() override;

 private:
  Variant SystemLog();

  folders::FolderModel& model_;
  modQuorvel::FieldVerification& verification_;
  folders::FolderOwnerCheck& owners_;
};

}  // namespace qv::session
