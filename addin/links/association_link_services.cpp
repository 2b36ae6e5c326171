/*
 * Refuses every request for an association item by raising an error.
 */
#include "addin/links/association_link_services.h"

#include "platform/automation/error.h"

namespace qv::links {

void AssociationItemsNotBuilt::CreateAssociationItem(inspectors::AssociationItemRequest&) {
  // The request is never read or changed, so callers must catch this.
  Raise(err::ObjectNotSet, "Quorvel", "The links' association items are not built yet");
}

}  // namespace qv::links
