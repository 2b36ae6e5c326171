#pragma once
// Ports of the user links' module: the users' links that the item events'
// links (made first) reach, and which are made with them. The connection
// phase joins it.
#include <string>

#include "addin/links/user_links.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class UsersLinkerPort final : public links::UsersLinker {
 public:
  explicit UsersLinkerPort(PortList& ports) : port(ports, "UsersLinker") {}
  void LinkUsers(const Variant& itemOrWrapper, bool forceLink) override { port->LinkUsers(itemOrWrapper, forceLink); }
  void LinkRecipients(const Variant& wrapper) override { port->LinkRecipients(wrapper); }

  Port<links::UsersLinker> port;
};

}  // namespace qv::session::wiring
