#pragma once
// RemoveAttachments: where a mail's attachments go in the document store -
// document items of "Documents", or files under the documents folder of the
// file system or a web location, in the sub-folder of the linked company or
// contact - with the mail linked first when it has no links, the choice in
// the save-attachments dialog (for a mail open in its window, or as the
// parameter "Strip E-Mail Attachments" asks for one without), handed to the
// attachment stripping.
#include <string>
#include <vector>

#include "addin/mail/attachment_stripping.h"
#include "addin/mail/mail_linking.h"
#include "addin/mail/mail_linking_neighbours.h"

namespace qv::mail {

// The system parameters and the per-user settings of the section "Startup".
class AttachmentSettings {
 public:
  virtual ~AttachmentSettings() = default;
  // "Strip E-Mail Attachments" ("No" made when missing), as stored.
  virtual std::string StripMode() = 0;
  // "Documents stored in Quorvel" (True made when missing).
  virtual bool DocumentsInSystem() = 0;
  // "Documents File System Folder" ("" made when missing), as stored.
  virtual std::string DocumentsFolder() = 0;
  virtual std::string UserSetting(const std::string& name) = 0;
  virtual void SetUserSetting(const std::string& name, const std::string& value) = 0;
};

// What the dialog is shown with and what it answers.
struct SaveAttachmentsRequest {
  std::string saveType;  // "QV", "SP" or "FS"
  std::string location;  // shown in the location box
  bool locationEnabled = true;
  bool browseEnabled = true;
  bool shortcutEnabled = true;
  bool shortcut = false;
  bool openDocuments = false;
  // The attachments' names, the last attachment first, and whether each is
  // ticked at first.
  std::vector<std::string> files;
  std::vector<bool> ticked;
};

struct SaveAttachmentsAnswer {
  // The Tag: the chosen names, each followed by ";"; empty after Cancel.
  std::string tag;
  std::string location;
  bool remove = false;
  bool shortcut = false;
  bool asDocument = false;
  bool openDocuments = false;
};

// The save-attachments dialog (frmSaveAttachments), shown modal.
class SaveAttachmentsDialog {
 public:
  virtual ~SaveAttachmentsDialog() = default;
  virtual SaveAttachmentsAnswer Show(const SaveAttachmentsRequest& request) = 0;
};

struct AttachmentMoverNeighbours {
  const MailLinkingNeighbours& mail;
  MailLinking& linking;
  AttachmentStripping& stripping;
  AttachmentSettings& settings;
  SaveAttachmentsDialog& dialog;
  WebFolderMaker& webFolders;
};

class AttachmentMover : public MailAttachments {
 public:
  explicit AttachmentMover(const AttachmentMoverNeighbours& neighbours) : n_(neighbours) {}

  // The mail to go on with: the stripped one, else the mail itself.
  Variant RemoveAttachments(const Variant& mail) override;

  // The document folder's sub-folder of the mail's first link ("qvDocumentFolder"
  // of the contact or company, else of the contact's primary company among
  // the links); "" when none.
  std::string DocumentSubFolder(const Variant& mail);

 private:
  std::string Text(const Variant& item, const std::string& field);
  void Tell(const std::string& text, const std::string& value, bool window);

  AttachmentMoverNeighbours n_;
};

}  // namespace qv::mail
