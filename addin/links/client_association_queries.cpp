/*
 * Registers three lookups that pass script arguments on to the session's association queries. The
 * functions share a small cell holding a pointer to those queries, and each reads the cell anew on
 * every call. The destructor sets the pointer to null while the cell itself lives on with the
 * functions, so a late call ends in the fallback answer.
 */
#include "addin/links/client_association_queries.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// An optional object argument: missing or no object reads as Nothing.
Variant ClientQueriesObject(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant::Nothing());
  return v.HoldsObject() ? v : Variant::Nothing();
}

// Missing, Empty and Null are sorted out before the conversion and read as the empty text.
std::string ClientQueriesText(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant(std::string()));
  return v.IsMissing() || v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

}  // namespace

ClientAssociationQueries::ClientAssociationQueries(AssociationQueries& queries)
    : queries_(std::make_shared<AssociationQueries*>(&queries)) {}

void ClientAssociationQueries::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<AssociationQueries*> held = queries_;
  members.Add(kAssociationQueriesFamily, [held](MemberTable& t) {
    t.Method<ClientObject>("GetAssociationItem", [held](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "GetAssociationItem");
      if (!*held) return Variant::Nothing();
      return (*held)->GetAssociationItem(a[0], a[1]);
    });
    t.Method<ClientObject>("GetItemAssociations", [held](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "GetItemAssociations");
      if (!*held) return Variant::Nothing();
      return (*held)->GetItemAssociations(a[0], ClientQueriesText(a, 1));
    });
    t.Method<ClientObject>(
        "FindRelatedItems",
        [held](ClientObject&, Args& a) {
          ArgCount(a, 1, 3, "FindRelatedItems");
          // An empty Collection instead of Nothing, so a script that loops over the answer needs
          // no test first.
          if (!*held) return Variant(ObjectPtr(Collection::Create()));
          // Aliases that are no object arrive as Nothing, which makes the search cover the whole
          // folder set.
          return (*held)->FindRelatedItems(ClientQueriesText(a, 0), ClientQueriesObject(a, 1),
                                           ClientQueriesObject(a, 2));
        },
        1U << 2);
  });
}

ClientAssociationQueries::~ClientAssociationQueries() {
  *queries_ = nullptr;
}

}  // namespace qv::links
