#pragma once
// The port of the attachment mover (RemoveAttachments), which the filing
// of linked mail asks and the attachments' module, made after the hub,
// serves. The connection phase joins it.
#include "addin/mail/mail_linking_neighbours.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class MailAttachmentsPort final : public mail::MailAttachments {
 public:
  explicit MailAttachmentsPort(PortList& ports) : port(ports, "MailAttachments") {}
  Variant RemoveAttachments(const Variant& mail) override { return port->RemoveAttachments(mail); }

  Port<mail::MailAttachments> port;
};

}  // namespace qv::session::wiring
