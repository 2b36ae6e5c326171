/*
 * Gives the mail code its attachment settings, the save-attachments dialog, a form's first view
 * control and the client's attachment data. The contents class works in two stages: Hold wraps an
 * attachment's data in an opaque handle, and AddByValue or SaveToFile later unwraps that handle.
 * Both casts are checked, because the mail side sees only the base type.
 */
#include "addin/session/attachment_services.h"

#include "addin/controls/form_page_lookup.h"
#include "addin/shell/user_settings.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"

namespace qv::session {

std::string SessionAttachmentSettings::StripMode() {
  return parameters_.GetParameter("Strip E-Mail Attachments", Variant(std::string("No")), true, true, false).Text();
}

bool SessionAttachmentSettings::DocumentsInSystem() {
  const Variant v = parameters_.GetParameter("Documents stored in Quorvel", Variant(true), true);
  // A stored value that cannot be read as a Boolean counts as true, the same answer as the default
  // passed above.
  return ValueOr([&] { return v.ToBool(); }, true);
}

std::string SessionAttachmentSettings::DocumentsFolder() {
  return parameters_.GetParameter("Documents File System Folder", Variant(std::string()), true, true, false).Text();
}

std::string SessionAttachmentSettings::UserSetting(const std::string& name) {
  return shell::ReadSetting(shell::kStartupSection, name);
}

void SessionAttachmentSettings::SetUserSetting(const std::string& name, const std::string& value) {
  shell::WriteSetting(shell::kStartupSection, name, value);
}

Variant SessionFormViewControls::FirstViewControl(const Variant& item) {
  const Variant controls = controls::client::GetControlsByType(boxes_, item, "IOVCTL", 1);
  // The collection counts from 1. If this Item call fails, the caller gets Nothing instead of an
  // error.
  return ValueOr([&] { return CallMember(controls, "Item", {Variant::Long(1)}); }, Variant::Nothing());
}

mail::SaveAttachmentsAnswer SessionSaveAttachmentsDialog::Show(const mail::SaveAttachmentsRequest& request) {
  mail::SaveAttachmentsAnswer answer;
  auto form = forms_.Make();
  form->SetSaveType(request.saveType);
  // For save type "QV" the location is handed over as the documents name; for the other types it
  // goes into the text box below.
  if (request.saveType == "QV") form->SetDocumentsName(request.location);
  Try([&] {
    form->txtLocation()->SetEnabled(request.locationEnabled);
    if (request.saveType != "QV") form->txtLocation()->SetText(request.location);
    form->cmdBrowse()->SetEnabled(request.browseEnabled);
    form->chkReplaceWithShortcut()->SetEnabled(request.shortcutEnabled);
    if (request.saveType == "QV") form->chkReplaceWithShortcut()->SetValue(Variant(false));
    if (request.shortcut) form->chkReplaceWithShortcut()->SetValue(Variant(true));
    form->chkOpenDocuments()->SetEnabled(true);
    form->chkOpenDocuments()->SetValue(Variant(request.openDocuments));
    auto list = form->lstFiles();
    // The list's rows match the request's indexes, so ticked needs an entry for each file: with
    // three files, ticked[0] to ticked[2] are read.
    for (std::size_t i = 0; i < request.files.size(); ++i) {
      list->AddItem(Variant(request.files[i]));
      if (request.ticked[i]) list->SetSelected(static_cast<long>(i), true);
    }
    // The buttons follow the ticks the caller made.
    form->Status();
  });
  form->Show(true);
  // The answers are read after the modal showing and before Unload, while the form still holds its
  // controls. If one read fails, the rest of this block is skipped and the later fields keep their
  // initial values.
  Try([&] {
    answer.tag = form->Tag();
    answer.location = form->txtLocation()->Text();
    answer.remove = form->chkRemoveAttachments()->Checked();
    answer.shortcut = form->chkReplaceWithShortcut()->Checked();
    answer.asDocument = form->chkSaveAsDocument()->Checked();
    answer.openDocuments = form->chkOpenDocuments()->Checked();
  });
  Try([&] { form->Unload(); });
  return answer;
}

namespace {

// The client's held data behind the mail subsystem's handle.
struct ClientHeldAttachment : mail::HeldAttachment {
  explicit ClientHeldAttachment(std::shared_ptr<outlook::AttachmentData> held) : data(std::move(held)) {}
  std::shared_ptr<outlook::AttachmentData> data;
};

}  // namespace

std::shared_ptr<mail::HeldAttachment> SessionAttachmentContents::Hold(const Variant& attachment) {
  auto* face = attachment.HoldsObject() ? dynamic_cast<outlook::Attachment*>(attachment.AsObject().get()) : nullptr;
  // Null tells the caller there is nothing to hold: the Variant has no object, the object is not a
  // client attachment, or it yielded no data.
  if (!face) return nullptr;
  auto data = face->HoldData();
  if (!data) return nullptr;
  return std::make_shared<ClientHeldAttachment>(std::move(data));
}

bool SessionAttachmentContents::AddByValue(const Variant& item, const mail::HeldAttachment& held,
                                           const std::string& fileName, const std::string& displayName) {
  const outlook::ItemPtr target = outlook::AsItem(item);
  const auto* ours = dynamic_cast<const ClientHeldAttachment*>(&held);
  // A target that is not a client item, or a handle not made by Hold, gives false before anything
  // is added.
  if (!target || !ours) return false;
  target->AttachmentList()->AddData(*ours->data, fileName, 0, displayName);
  return true;
}

void SessionAttachmentContents::SaveToFile(const mail::HeldAttachment& held, const std::string& file) {
  const auto* ours = dynamic_cast<const ClientHeldAttachment*>(&held);
  // There is no return value to report a foreign handle with, so it is raised as an invalid call.
  if (!ours) Raise(err::InvalidCall, "SaveAsFile");
  ours->data->SaveToFile(file);
}

}  // namespace qv::session
