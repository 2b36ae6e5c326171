#pragma once
// The links as the association code of the item windows asks them
// (inspectors::AssociationLinks over the link records, the contact linking
// and the contact lookup's folder ancestry). The association items
// themselves are AssociationItemCreation (association_items.h).
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/link_records.h"

namespace qv::links {

class AssociationLinkServices : public inspectors::AssociationLinks {
 public:
  AssociationLinkServices(LinkRecords& records, ContactLinking& linking, FolderAncestry& ancestry)
      : records_(records), linking_(linking), ancestry_(ancestry) {}
  std::vector<std::string> LinkedEntryIDs(const Variant& item) override { return records_.LinkedEntryIDs(item); }
  Variant ItemFromID(const std::string& entryId) override { return records_.GetItemFromID(entryId); }
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    return records_.LinkExistsByID(item, linked);
  }
  void AddLink(const Variant& target, const Variant& source) override { linking_.AddLink(target, source); }
  void AddPrimaryLinks(const Variant& target, const Variant& source) override {
    linking_.AddPrimaryLinks(target, source);
  }
  bool IsAncestorFolder(const Variant& first, const Variant& second) override {
    return ancestry_.IsAncestorFolder(first, second);
  }

 private:
  LinkRecords& records_;
  ContactLinking& linking_;
  FolderAncestry& ancestry_;
};

}  // namespace qv::links
