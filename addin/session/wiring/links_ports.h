#pragma once
// Ports of the roles the links' parts need of subsystems built after them:
// the shell's explorer list and the contact lookup's folder sorting, as the
// key-field search asks them, and the command bars' button wrappers, which
// the item windows' open handler makes. Each passes its calls on once the
// connection phase has joined it.
#include <string>

#include "addin/inspectors/common_open_handler.h"
#include "addin/links/key_search_session.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class KeySearchShellPort final : public links::KeySearchShell {
 public:
  explicit KeySearchShellPort(PortList& ports) : port(ports, "KeySearchShell") {}
  bool ExplorerWindowsFollowed() override { return port->ExplorerWindowsFollowed(); }
  void SortFolderBy(const Variant& folder, const std::string& field) override { port->SortFolderBy(folder, field); }

  Port<links::KeySearchShell> port;
};

class ItemButtonWrappersPort final : public inspectors::ItemButtonWrappers {
 public:
  explicit ItemButtonWrappersPort(PortList& ports) : port(ports, "ItemButtonWrappers") {}
  Variant NewButtonWrapper() override { return port->NewButtonWrapper(); }

  Port<inspectors::ItemButtonWrappers> port;
};

}  // namespace qv::session::wiring
