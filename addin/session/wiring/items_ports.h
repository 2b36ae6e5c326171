#pragma once
// Ports of the roles the item classes' module needs of modules built after
// it: the mail linking and filing the mail wrapper asks, and the public
// copies of personal appointments and tasks a meeting request asks. The
// connection phase joins them.
#include <string>

#include "addin/items/mail_item_neighbours.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class MailItemLinkingPort final : public items::MailItemLinking {
 public:
  explicit MailItemLinkingPort(PortList& ports) : port(ports, "MailItemLinking") {}
  void LinkIncomingEmail(const Variant& mail, bool force) override { port->LinkIncomingEmail(mail, force); }
  void CopyEmailToPublicFolder(const Variant& mail) override { port->CopyEmailToPublicFolder(mail); }

  Port<items::MailItemLinking> port;
};

class PublicCopySyncPort final : public inspectors::PublicCopySync {
 public:
  explicit PublicCopySyncPort(PortList& ports) : port(ports, "PublicCopySync") {}
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) override { port->SyncPublicCopy(item, doSync, checkJournalEntry); }

  Port<inspectors::PublicCopySync> port;
};

}  // namespace qv::session::wiring
