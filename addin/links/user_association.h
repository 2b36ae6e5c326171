#pragma once
// An item joined to a user of the system by name or address
// (ClientObject.CreateUserAssociation): the text is resolved in the address
// book, only an Exchange user goes on, the user's entry is found in the
// Users folder by the entry's Exchange address (by the entry's name when it
// has none), and the association item between the item's CDO message and
// that entry is made or updated.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/user_links.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The named field of a contact's first e-mail address, as the key-field
// search reads it.
inline constexpr const char* kUserAddressKeyField = "{0420060000000000C000000000000046}0x8083";
// PR_EMAIL_ADDRESS of an address entry.
inline constexpr std::int32_t kUserAssociationEmailAddressTag = 0x3003001E;

// The item's CDO message and the CDO folder of a client folder.
class UserAssociationStores {
 public:
  virtual ~UserAssociationStores() = default;
  // OutlookMessage2MapiMessage(item, empty store ID): Nothing when none.
  virtual Variant CdoMessageOf(const Variant& item) = 0;
  // OutlookFolder2MapiFolder: Nothing when none.
  virtual Variant CdoFolderOf(const Variant& folder) = 0;

};

struct UserAssociationNeighbours {
  // ResolveRecipient(text, True).
  runtime::Recipients& recipients;
  UserFolders& folders;
  UserEntryLookup& lookup;
  stores::MessageSearch& search;
  UserAssociationStores& stores;
  // The client item of a CDO message.
  MessageItems& items;
  inspectors::AssociationItems& associations;
  // Whether the item and the entry link each other (an association made
  // without association folder is a direct link).
  inspectors::ItemLinking& links;
  // The CDO session a new MAPIUtils is bound to.
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class UserAssociation {
 public:
  explicit UserAssociation(const UserAssociationNeighbours& neighbours) : n_(neighbours) {}

  // CreateUserAssociation: True only when the item and the user's entry are
  // joined at the end - an association item made or updated, or, where no
  // association folder joins their folders, a direct link; False when the item has no CDO message, the text resolves to
  // no one or to someone outside Exchange, no entry of the Users folder is
  // the user's, or the association could not be made. Every failing step
  // is passed over; nothing is shown.
  bool CreateUserAssociation(const Variant& item, const std::string& nameOrAddress);

  // The user's entry for an Exchange address entry: by its PR_EMAIL_ADDRESS
  // among the first e-mail addresses of the Users folder, else by its name
  // in "FullName"; Nothing when none.
  Variant UserEntryOf(const Variant& addressEntry);

 private:
  Variant ReopenedEntry(const Variant& recipient);
  bool Joined(const Variant& message, const Variant& user);

  UserAssociationNeighbours n_;
};

}  // namespace qv::links
