#pragma once
// ClientObject.GetAssociationItem(oAssociatingItem, oAssociatedItem),
// GetItemAssociations(oItem, sAssociatedFolder) and
// FindRelatedItems(sSearchkey, [colAliases], [oParentItem]) over the
// session's association queries (family "links.associationqueries"), for
// forms' scripts, the commands and the other programs.
#include <memory>

#include "addin/links/association_queries.h"

namespace qv::links {

inline constexpr const char* kAssociationQueriesFamily = "links.associationqueries";

// Registers the family for its lifetime. Once the session has ended the two
// lookups answer Nothing and FindRelatedItems an empty Collection.
class ClientAssociationQueries {
 public:
  explicit ClientAssociationQueries(AssociationQueries& queries);
  ~ClientAssociationQueries();
  ClientAssociationQueries(const ClientAssociationQueries&) = delete;
  ClientAssociationQueries& operator=(const ClientAssociationQueries&) = delete;

 private:
  std::shared_ptr<AssociationQueries*> queries_;
};

}  // namespace qv::links
