#pragma once
// What the session makes the tab-page buttons and the mail bar's commands
// with: the tab control wrapper's page change, the mail linking, the
// primary contacts that fill a window's lists, the form controls' lookup
// and the attachment mover.
#include <string>

#include "addin/commands/mail_bar_commands.h"
#include "addin/commands/tab_page_commands.h"
#include "addin/links/primary_contacts.h"
#include "addin/mail/mail_linking.h"
#include "addin/mail/mail_linking_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// clsMultiPage.InitMultiPage, called through its own type.
class SessionTabPageViews : public commands::TabPageViews {
 public:
  void InitMultiPage(const Variant& tabControl) override;
};

struct MailBarParts {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  stores::FolderConversion& conversion;
  mail::MailLinking& linking;
  links::PrimaryContacts& primaryContacts;
  mail::MailAttachments& attachments;
};

class SessionMailBarServices : public commands::MailBarServices {
 public:
  explicit SessionMailBarServices(const MailBarParts& parts) : p_(parts) {}
  std::string SafeEntryID(const Variant& item) override { return p_.conversion.SafeEntryID(item); }
  void LinkIncomingEmail(const Variant& itemWrapper) override { p_.linking.LinkIncomingEmail(itemWrapper, true); }
  void LinkOutgoingEmail(const Variant& item) override { p_.linking.LinkOutgoingEmail(item); }
  Variant ControlClassByTag(const Variant& controls, const std::string& tag) override;
  void FillPrimaryContacts(const Variant& item, const Variant& controlClass) override;
  void RemoveAttachments(const Variant& item) override { p_.attachments.RemoveAttachments(item); }
  void DoEvents() override;

 private:
  MailBarParts p_;
};

}  // namespace qv::session
