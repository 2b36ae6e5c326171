/*
 * Each class implements one interface of the stores namespace and forwards every call, arguments
 * unchanged, through the Port member it holds. The store session's objects are built with
 * references to these classes before the real implementations exist, and reach them through the
 * Port later. Results are neither cached nor altered and errors are not caught, so callers see
 * what the joined object returns or raises.
 */
#pragma once
// Ports of the roles the store session needs of subsystems built after it:
// the folder model's folder set, the links' key-field search, the mail
// linking's address book and clsGeneral's root. Each passes its calls on
// once the connection phase has joined it.
#include <string>
#include <vector>

#include "addin/session/wiring/port.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/stores/session_root.h"
#include "addin/stores/store_neighbours.h"

namespace qv::session::wiring {

// StoresWiring hands one such object to its StoreContext and to both of its FolderHelpers, so a
// single join serves all three.
class FolderSetPort final : public stores::FolderSet {
 public:
  explicit FolderSetPort(PortList& ports) : port(ports, "FolderSet") {}
  stores::FolderClassPtr Find(const std::string& alias) override { return port->Find(alias); }
  stores::FolderClassPtr Add(const std::string& alias) override { return port->Add(alias); }
  std::vector<stores::FolderClassPtr> Classes() override { return port->Classes(); }
  Variant GetFolderByAlias(const std::string& alias) override { return port->GetFolderByAlias(alias); }
  std::string GetAliasByFolder(const Variant& folder) override { return port->GetAliasByFolder(folder); }
  std::string GetParentFolderAlias(const Variant& folder) override { return port->GetParentFolderAlias(folder); }
  stores::FolderClassPtr GetFolderClassByFolder(const Variant& folder) override { return port->GetFolderClassByFolder(folder); }

  Port<stores::FolderSet> port;
};

class MessageSearchPort final : public stores::MessageSearch {
 public:
  explicit MessageSearchPort(PortList& ports) : port(ports, "MessageSearch") {}
  // The two trailing flags are both bool, so a swap of asOutlookItem and hidden would compile
  // unnoticed; keep their order as in the interface.
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder, bool asOutlookItem, bool hidden) override { return port->FindMessageByKeyField(keyField, value, folder, asOutlookItem, hidden); }
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder, bool asOutlookItem, bool hidden) override { return port->FindMessagesByKeyField(keyField, value, folder, asOutlookItem, hidden); }

  Port<stores::MessageSearch> port;
};

class AddressBookAccessPort final : public stores::AddressBookAccess {
 public:
  explicit AddressBookAccessPort(PortList& ports) : port(ports, "AddressBookAccess") {}
  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override { return port->ResolveRecipient(nameOrAddress, resolve); }
  std::string DecodeHexAddress(const std::string& hexId) override { return port->DecodeHexAddress(hexId); }

  Port<stores::AddressBookAccess> port;
};

// Reading and setting go to the same joined object. No copy of the folder is kept here, so there
// is none to fall out of step.
class SessionRootPort final : public stores::SessionRoot {
 public:
  explicit SessionRootPort(PortList& ports) : port(ports, "SessionRoot") {}
  Variant QuorvelFolder() override { return port->QuorvelFolder(); }
  void SetQuorvelFolder(const Variant& folder) override { port->SetQuorvelFolder(folder); }

  Port<stores::SessionRoot> port;
};

}  // namespace qv::session::wiring
