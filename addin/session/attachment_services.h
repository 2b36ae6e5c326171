#pragma once
// What the session makes the attachment stripping, the attachment mover
// and the selection helpers with: the parameters and per-user settings,
// the filing of a stripped mail, the view controls of a form's pages, the
// save-attachments dialog and the web folders.
#include <memory>
#include <string>

#include "addin/dialogs/frm_save_attachments.h"
#include "addin/mail/attachment_mover.h"
#include "addin/mail/attachment_stripping.h"
#include "addin/mail/mail_filing.h"
#include "addin/mail/selection_helpers.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/message_boxes.h"

namespace qv::session {

class SessionAttachmentSettings : public mail::AttachmentSettings {
 public:
  explicit SessionAttachmentSettings(parameters::ParameterSession& parameters) : parameters_(parameters) {}
  std::string StripMode() override;
  bool DocumentsInSystem() override;
  std::string DocumentsFolder() override;
  std::string UserSetting(const std::string& name) override;
  void SetUserSetting(const std::string& name, const std::string& value) override;

 private:
  parameters::ParameterSession& parameters_;
};

class SessionStrippedMailFiling : public mail::StrippedMailFiling {
 public:
  explicit SessionStrippedMailFiling(mail::MailFiling& filing) : filing_(filing) {}
  void CopyEmailToPublicFolder(const Variant& mail) override { filing_.CopyEmailToPublicFolder(mail); }

 private:
  mail::MailFiling& filing_;
};

// The client's attachments and items, reached through their types: a file
// attached by value moves between two of the client's items as bytes.
class SessionAttachmentContents : public mail::AttachmentContents {
 public:
  std::shared_ptr<mail::HeldAttachment> Hold(const Variant& attachment) override;
  bool AddByValue(const Variant& item, const mail::HeldAttachment& held, const std::string& fileName,
                  const std::string& displayName) override;
  void SaveToFile(const mail::HeldAttachment& held, const std::string& file) override;
};

// GetControlsByType(item, "IOVCTL", 1).
class SessionFormViewControls : public mail::ViewControls {
 public:
  explicit SessionFormViewControls(runtime::MessageBoxes& boxes) : boxes_(boxes) {}
  Variant FirstViewControl(const Variant& item) override;

 private:
  runtime::MessageBoxes& boxes_;
};

// frmSaveAttachments, a new one for every showing.
class SessionSaveAttachmentsDialog : public mail::SaveAttachmentsDialog {
 public:
  explicit SessionSaveAttachmentsDialog(dialogs::SaveAttachmentsForms& forms) : forms_(forms) {}
  mail::SaveAttachmentsAnswer Show(const mail::SaveAttachmentsRequest& request) override;

 private:
  dialogs::SaveAttachmentsForms& forms_;
};

}  // namespace qv::session
