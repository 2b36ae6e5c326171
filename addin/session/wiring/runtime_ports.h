#pragma once
// Ports of the roles the runtime's parts need of subsystems built after
// it: the links' item identity and item lookup, the item windows' open
// items, the shell's field prefix, the store session's store access and the
// folder model's folder directory. Each passes its calls
// on once the connection phase has joined it.
#include <string>

#include "addin/runtime/client_folders.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/store_access.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class ItemIdentityPort final : public runtime::ItemIdentity {
 public:
  explicit ItemIdentityPort(PortList& ports) : port(ports, "ItemIdentity") {}
  Variant SafeItem(const Variant& item, bool& save) override { return port->SafeItem(item, save); }
  std::string SearchKey(const Variant& item) override { return port->SearchKey(item); }

  Port<runtime::ItemIdentity> port;
};

class OpenItemsPort final : public runtime::OpenItems {
 public:
  explicit OpenItemsPort(PortList& ports) : port(ports, "OpenItems") {}
  Variant WrapperOf(const Variant& item, bool& entryIdOnly) override { return port->WrapperOf(item, entryIdOnly); }

  Port<runtime::OpenItems> port;
};

class FieldPrefixPort final : public runtime::FieldPrefix {
 public:
  explicit FieldPrefixPort(PortList& ports) : port(ports, "FieldPrefix") {}
  std::string Prefix() override { return port->Prefix(); }

  Port<runtime::FieldPrefix> port;
};

class StoreAccessPort final : public runtime::StoreAccess {
 public:
  explicit StoreAccessPort(PortList& ports) : port(ports, "StoreAccess") {}
  Variant MAPIUtils() override { return port->MAPIUtils(); }
  Variant CdoMessageOf(const Variant& item, std::string& storeId) override { return port->CdoMessageOf(item, storeId); }

  Port<runtime::StoreAccess> port;
};
class ItemLookupPort final : public runtime::ItemLookup {
 public:
  explicit ItemLookupPort(PortList& ports) : port(ports, "ItemLookup") {}
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    return port->GetItemFromID(entryId, storeId);
  }

  Port<runtime::ItemLookup> port;
};

class ClientFoldersPort final : public runtime::ClientFolders {
 public:
  explicit ClientFoldersPort(PortList& ports) : port(ports, "ClientFolders") {}
  Variant FolderByAlias(const std::string& alias) override { return port->FolderByAlias(alias); }
  Variant CdoFolderOf(const Variant& folder) override { return port->CdoFolderOf(folder); }

  Port<runtime::ClientFolders> port;
};

}  // namespace qv::session::wiring
