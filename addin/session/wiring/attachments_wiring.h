#pragma once
// The attachments' module: the attachment stripping (StripAttachments),
// the attachment mover the filing of linked mail asks (RemoveAttachments)
// with its save-attachments dialog, the selection helpers
// (GetViewControlItems, GetFolderItems), with ClientObject's members for
// them.
//
// Takes: the modules below the hub and the hub.
// Gives: `stripping`, `mover` (the port MailAttachments), `selection`,
// `saveAttachmentsForms`.
#include "addin/mail/attachment_mover.h"
#include "addin/mail/attachment_stripping.h"
#include "addin/mail/client_object_members.h"
#include "addin/mail/selection_helpers.h"
#include "addin/session/attachment_services.h"
#include "addin/session/web_folder.h"
#include "addin/session/wiring/hub_wiring.h"

namespace qv::session::wiring {

struct AttachmentsWiring {
  AttachmentsWiring(const HubModules& modules, HubWiring& hubModule) : m(modules), hub(hubModule) {}
  AttachmentsWiring(const AttachmentsWiring&) = delete;
  AttachmentsWiring& operator=(const AttachmentsWiring&) = delete;

  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { clientMembers.RegisterMembers(members); }

  HubModules m;
  HubWiring& hub;

  SessionStrippedMailFiling filing{m.mail.mailLinking.filing};
  // Web locations: WebDAV folders (web_folder.h), written and made.
  SessionWebFolder web;
  // Files by value go from the mail to the document item as bytes.
  SessionAttachmentContents contents;
  ::qv::mail::AttachmentStripping stripping{m.mail.mailLinking.neighbours, filing, web, contents};
  SessionAttachmentSettings settings{m.parameters.parameters};
  ::qv::dialogs::SaveAttachmentsForms saveAttachmentsForms{
      {m.core.translator, m.runtime.folderPicker, m.core.boxes}};
  SessionSaveAttachmentsDialog dialog{saveAttachmentsForms};
  ::qv::mail::AttachmentMover mover{{m.mail.mailLinking.neighbours, m.mail.mailLinking.linking, stripping, settings,
                                     dialog, web}};
  SessionFormViewControls viewControls{m.core.boxes};
  ::qv::mail::SelectionHelpers selection{{m.core.tracer, m.core.objects, m.core.boxes, viewControls}};
  ::qv::mail::ClientMailMembers clientMembers{stripping, selection};
};

}  // namespace qv::session::wiring
