#pragma once
// ClientObject.CreateAssociationItem for the forms' scripts, commands and
// other programs: the association items of the session (family
// "links.associations").
#include <memory>

#include "addin/inspectors/association_neighbours.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kAssociationItemsFamily = "links.associations";

// RegisterMembers adds the family to the session's member table.
// CreateAssociationItem(oAssociatingItem, oAssociatedItem, [oAssociationItem],
// [bSaveAssociation = True], [UpdateIfExists = True], [oItemClass],
// [CheckOnly = False], [WriteKeyField = True]) answers the association item
// or Nothing; the last four are by reference, and oItemClass receives what
// the call leaves there. Without a session it answers Nothing.
class ClientAssociationItems {
 public:
  explicit ClientAssociationItems(inspectors::AssociationItems& items);
  ~ClientAssociationItems();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientAssociationItems(const ClientAssociationItems&) = delete;
  ClientAssociationItems& operator=(const ClientAssociationItems&) = delete;

 private:
  struct Link {
    inspectors::AssociationItems* items;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
