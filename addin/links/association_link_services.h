#pragma once
// The links as the association code of the item windows asks them beyond
// linking and finding items (inspectors::AssociationLinks over the link
// records and the contact lookup's folder ancestry). The association items
// themselves are AssociationItemCreation (association_items.h).
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/link_records.h"

namespace qv::links {

class AssociationLinkServices : public inspectors::AssociationLinks {
 public:
  AssociationLinkServices(LinkRecords& records, FolderAncestry& ancestry) : records_(records), ancestry_(ancestry) {}
  std::vector<std::string> LinkedEntryIDs(const Variant& item) override { return records_.LinkedEntryIDs(item); }
  bool IsAncestorFolder(const Variant& first, const Variant& second) override {
    return ancestry_.IsAncestorFolder(first, second);
  }

 private:
  LinkRecords& records_;
  FolderAncestry& ancestry_;
};

}  // namespace qv::links
