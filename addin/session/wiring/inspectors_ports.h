/*
 * Lets the item windows' parts be constructed against a role before the object that serves it
 * exists. Each class implements one interface and holds a `Port` of that same interface, made from
 * the shared `PortList` and the interface's name. A call enters through the virtual override, goes
 * through `port->` to the joined object with its arguments in the same order, and its result comes
 * back unchanged. The classes hold no state besides the port, so a new method on an interface
 * needs only a matching forwarding override here.
 */
#pragma once
// Ports of the roles the item windows' parts need of subsystems built
// after them: the mail linking's recipients, the links' pending field
// changes, the links' field-list copying and contacts' SMTP addresses, and
// the save's retry and stores. Each passes its calls on once the connection
// phase has joined it.
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/common_save_handler.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class RecipientsPort final : public runtime::Recipients {
 public:
  // The string matches the interface's name without its namespace, as in the other ports here;
  // `explicit` keeps a `PortList` from converting silently into a port.
  explicit RecipientsPort(PortList& ports) : port(ports, "Recipients") {}
  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override { return port->ResolveRecipient(nameOrAddress, resolve); }

  Port<runtime::Recipients> port;
};

class PendingChangeMakerPort final : public inspectors::PendingChangeMaker {
 public:
  explicit PendingChangeMakerPort(PortList& ports) : port(ports, "PendingChangeMaker") {}
  Variant NewFieldChange() override { return port->NewFieldChange(); }

  Port<inspectors::PendingChangeMaker> port;
};

class SaveRetryWriterPort final : public inspectors::SaveRetryWriter {
 public:
  explicit SaveRetryWriterPort(PortList& ports) : port(ports, "SaveRetryWriter") {}
  // `itemClass`, `fieldChanges` and `raiseEvents` are non-const references handed straight
  // through, so what the serving object writes to them lands in the caller's own variables; a
  // local copy here would lose it.
  bool CommonWriteEventHandler(Variant& itemClass, const Variant& folder, Variant& fieldChanges, bool& raiseEvents) override { return port->CommonWriteEventHandler(itemClass, folder, fieldChanges, raiseEvents); }

  Port<inspectors::SaveRetryWriter> port;
};

class SaveHandlerStoresPort final : public inspectors::SaveHandlerStores {
 public:
  explicit SaveHandlerStoresPort(PortList& ports) : port(ports, "SaveHandlerStores") {}
  Variant OutlookItem2MAPIMessage(const Variant& item, const std::string& storeId) override { return port->OutlookItem2MAPIMessage(item, storeId); }
  std::string GetFolderMessageClass(const Variant& folder) override { return port->GetFolderMessageClass(folder); }

  Port<inspectors::SaveHandlerStores> port;
};

class AssociationFieldWritersPort final : public inspectors::AssociationFieldWriters {
 public:
  explicit AssociationFieldWritersPort(PortList& ports) : port(ports, "AssociationFieldWriters") {}
  void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) override { port->WriteAssociatedFields(folderClass, associated, item); }
  // The three flags are all `bool`, so swapping two of them would still compile; keep the
  // interface's order.
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item, bool writeIfEmpty, bool checkEntryId, bool overWrite) override { port->WriteAssociatingFields(folderClass, associated, item, writeIfEmpty, checkEntryId, overWrite); }
  // `giver` and `taker` share one type, so here too only the position tells them apart, and there
  // is no `checkEntryId` between the two flags.
  void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker, bool writeIfEmpty, bool overWrite) override { port->GiveAssociatingFields(folderClass, giver, taker, writeIfEmpty, overWrite); }

  Port<inspectors::AssociationFieldWriters> port;
};

class SmtpAddressesPort final : public inspectors::SmtpAddresses {
 public:
  explicit SmtpAddressesPort(PortList& ports) : port(ports, "SmtpAddresses") {}
  std::string GetSMTPAddress(const Variant& address) override { return port->GetSMTPAddress(address); }

  Port<inspectors::SmtpAddresses> port;
};

}  // namespace qv::session::wiring
