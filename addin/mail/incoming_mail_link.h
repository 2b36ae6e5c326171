#pragma once
// One received mail linked and filed (LinkIncomingMail): what the mail
// timer does for each queued mail, and what a command or a form's script
// asks for a selection with `force`. Never raises.
#include "addin/mail/mail_filing.h"
#include "addin/mail/mail_linking.h"
#include "addin/mail/mail_linking_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The client's item class of a mail.
inline constexpr std::int32_t kIncomingMailClass = 43;

struct IncomingMailLinkNeighbours {
  MailLinking& linking;
  MailFiling& filing;
  MailLinkingParameters& parameters;
  // WriteQuorvelLinks.
  MailContactLinks& links;
  // Search keys.
  runtime::ItemIdentity& identity;
  // The client's Application and its open item windows.
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class IncomingMailLink {
 public:
  explicit IncomingMailLink(const IncomingMailLinkNeighbours& neighbours) : n_(neighbours) {}

  // LinkIncomingMail(mail, force, noFiling): a mail item (class 43) only,
  // and only with `force` or while "Link Incoming E-Mail" reads "on
  // receipt..."; a mail an item window shows (same search key) is left to
  // that window. The mail is linked (LinkIncomingEmail, manual); after a
  // Cancel nothing more happens; with `force`, or when the linking left
  // changes, its link fields are written, it is saved and - unless
  // `noFiling` - filed in the public e-mail folder. Answers whether the
  // mail reached the linking and was not cancelled; `cancelled`, when
  // given, whether the user stopped the linking at its Cancel (the queue's
  // round stops then).
  bool LinkIncomingMail(const Variant& mail, bool force, bool noFiling, bool* cancelled = nullptr);

 private:
  bool ShownInAWindow(const std::string& searchKey);

  IncomingMailLinkNeighbours n_;
};

}  // namespace qv::mail
