#pragma once
// The rebuild of an item's link fields (UpdateQvLinks): the link list
// "qvLinks" made again from the items the item links (its own search key
// first), with "qvSearchKey" and, for a linked non-contact item, "qvStoreID"
// filled where they are empty; the item is saved through the common save
// handler. The associations rebuild the items they join with it.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/link_properties.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct LinkListRebuildNeighbours {
  LinkRecords& records;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  // CDO messages stand for their client items.
  MessageItems& messages;
  inspectors::SaveHandler& save;
  modQVL::ExecutionLog& tracer;
};

class LinkListRebuild : public AssociationLinkFields {
 public:
  explicit LinkListRebuild(const LinkListRebuildNeighbours& neighbours) : n_(neighbours) {}

  // GetQuorvelLinks(item) as far as the links need it: the item's own search
  // key and ";", then the search key and ";" of each item it links (the
  // rows of a contact-type item's link recordset, the Outlook links of any
  // other); a linked item that cannot be opened is left out.
  std::string LinkList(const Variant& item);

  // UpdateQvLinks(item, noSave, force), traced as "modQuorvel" /
  // "UpdateQvLinks": a wrapper stands for its item, a CDO message for its
  // client item. Runs when forced or when no other rebuild is under way.
  // When the link list differs from "qvLinks" (keys compared as a set), or
  // when forced: a document ("IPM.Document*") takes the list in its
  // Mileage, any other item in "qvLinks", its search key in an empty
  // "qvSearchKey" and, for a non-contact with Outlook links, its folder's
  // StoreID in an empty "qvStoreID"; then, unless `noSave`, the item is
  // saved by the common save handler. The wrapper's UpdateLinks ends False.
  // A save that met a newer version ends it quietly; True when it ran to the
  // end, False otherwise.
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override;

  // The folder classes' field attributes are not built yet: nothing is
  // applied.
  void SetFieldAttributes(const Variant& item, const std::string& propertyName) override;

 private:
  LinkListRebuildNeighbours n_;
  bool busy_ = false;
};

// Whether two ";"-separated key lists hold different keys (order and empty
// entries aside).
bool LinkKeysDiffer(const std::string& first, const std::string& second);

}  // namespace qv::links
