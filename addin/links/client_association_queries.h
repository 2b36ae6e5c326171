#pragma once
// ClientObject.GetAssociationItem(oAssociatingItem, oAssociatedItem),
// GetItemAssociations(oItem, sAssociatedFolder) and
// FindRelatedItems(sSearchkey, [colAliases], [oParentItem]) over the
// session's association queries (family "links.associationqueries"), for
// forms' scripts, the commands and the other programs.
#include <memory>

#include "addin/links/association_queries.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kAssociationQueriesFamily = "links.associationqueries";

// RegisterMembers adds the family to the session's member table. Once
// this object has gone the two lookups answer Nothing and FindRelatedItems
// an empty Collection.
class ClientAssociationQueries {
 public:
  explicit ClientAssociationQueries(AssociationQueries& queries);
  ~ClientAssociationQueries();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientAssociationQueries(const ClientAssociationQueries&) = delete;
  ClientAssociationQueries& operator=(const ClientAssociationQueries&) = delete;

 private:
  std::shared_ptr<AssociationQueries*> queries_;
};

}  // namespace qv::links
