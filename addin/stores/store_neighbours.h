#pragma once
// What the store session needs of the subsystems above it, declared here as
// small interfaces and joined by the add-in's session (a test hands in
// fakes): the address book of the mail linking, the key-field search of the
// links (message_search.h) and the folder set of the folder model
// (folder_set_view.h). StoreContext bundles them
// with the session's own parts that every store procedure reaches: the
// tracer, the session's objects (the client's Application, clsGeneral,
// clsCDO), the product's message box, the loaded parameters and the
// session value cache.
#include <string>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::stores {

class SessionValueCache;

// The mail linking's address book.
class AddressBookAccess {
 public:
  virtual ~AddressBookAccess() = default;
  // The resolved recipient a name or address gives (its AddressEntry and
  // Name), or Nothing. May raise.
  virtual Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) = 0;
  // The readable text an entry identifier (hexadecimal) holds: an Exchange
  // identifier's X.500 address ("/o=.../cn=..."), a store file's path; the
  // empty text when nothing readable is found. Never raises.
  virtual std::string DecodeHexAddress(const std::string& hexId) = 0;
};

// What every store procedure reaches, joined once by the session.
struct StoreContext {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  parameters::LoadedParameters& loaded;
  SessionValueCache& cache;
  AddressBookAccess& addresses;
  runtime::ItemIdentity& identity;
  MessageSearch& search;
  FolderSet& folders;
};

}  // namespace qv::stores
