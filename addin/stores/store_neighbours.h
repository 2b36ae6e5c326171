#pragma once
// What the store session needs of the subsystems above it, declared here as
// small interfaces and joined by the add-in's session (a test hands in
// fakes): the address book of the mail linking, the key-field search of the
// links and the folder set of the folder model. StoreContext bundles them
// with the session's own parts that every store procedure reaches: the
// tracer, the session's objects (the client's Application, clsGeneral,
// clsCDO), the product's message box, the loaded parameters and the
// session value cache.
#include <string>
#include <vector>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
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

// The links' central key-field search (ClientObject.FindMessageByKeyField).
class KeyFieldSearch {
 public:
  virtual ~KeyFieldSearch() = default;
  // The first message of the folder (an Outlook or CDO folder; its hidden
  // messages with `hidden`) whose key field equals the value: a key field
  // that is the decimal text of a property tag compares that property,
  // another name the named field. As an Outlook item with
  // `returnAsOutlookItem`, else as a CDO message; Nothing when none matches.
  // May raise.
  virtual Variant FindMessageByKeyField(const std::string& keyField, const std::string& keyValue, const Variant& folder,
                                        bool returnAsOutlookItem, bool hidden) = 0;
};

// The folder model's folder set (colFolders with its clsFolder entries) as
// the conversions use it.
class FolderSetAccess {
 public:
  virtual ~FolderSetAccess() = default;
  // ClientObject.GetFolderClassByFolder: the clsFolder of an Outlook folder,
  // or Nothing. May raise.
  virtual Variant FolderClassByFolder(const Variant& outlookFolder) = 0;
  // A new clsFolder (its FolderAlias, Folder and MAPIFolder settable). May
  // raise.
  virtual Variant NewFolderClass() = 0;
  // colFolders.Add under the alias. May raise.
  virtual void AddFolderClass(const Variant& folderClass, const std::string& alias) = 0;
  // colFolders in its order. May raise.
  virtual std::vector<Variant> FolderClasses() = 0;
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
  KeyFieldSearch& keySearch;
  FolderSetAccess& folderSet;
};

}  // namespace qv::stores
