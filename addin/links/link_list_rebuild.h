#pragma once
// The rebuild of an item's link fields (modQVL.UpdateQvLinks): the link list
// made again from the items the item links (LinkLists::GetQuorvelLinks, which
// also gathers its users list), written with the item's own search key and
// store under the user's field prefix when it changed, and the item saved
// through the common save handler. Every item wrapper's Write and Send, the
// link commands and the linking routines ask it after links changed.
//
// A rebuild's own save runs the item's Write handler, which asks for a
// rebuild of the same item again: that inner call is refused unless forced.
// Rebuilds of other items - a linked item saved while the first rebuild
// pumps messages, for instance - run. What is under way is this object's
// own state; the session keeps one.
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/link_lists.h"
#include "addin/links/link_properties.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct LinkListRebuildNeighbours {
  LinkLists& lists;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  // CDO messages stand for their client items.
  MessageItems& messages;
  // The wrapper an item is open in (GetItemClassFromItem).
  runtime::OpenItems& openItems;
  // The guarded message pump, run around the save.
  inspectors::MessagePump& pump;
  inspectors::SaveHandler& save;
  // The user's "FieldPrefix" the link fields are named with.
  runtime::FieldPrefix& prefix;
  modQVL::ExecutionLog& tracer;
};

class LinkListRebuild : public AssociationLinkFields {
 public:
  explicit LinkListRebuild(const LinkListRebuildNeighbours& neighbours) : n_(neighbours) {}
  LinkListRebuild(const LinkListRebuild&) = delete;
  LinkListRebuild& operator=(const LinkListRebuild&) = delete;

  // UpdateQvLinks(item, noSave, force), traced as "modQVL" / "UpdateQvLinks".
  // A wrapper ("cls...") stands for its item, a CDO message for its client
  // item; an item not given as its wrapper is looked up among the open
  // ones. Refused (False) while a rebuild of the same item is under way,
  // unless forced. When the rebuilt list differs from the stored
  // "<prefix>Links" (the same keys as often each, in any order), or when
  // forced: a document ("IPM.Document*") takes the list in its Mileage; any
  // other item in "<prefix>Links", its search key in an empty
  // "<prefix>SearchKey" and, when it is no contact ("IPM.Contact*") and has
  // Outlook links, its folder's StoreID in an empty "<prefix>StoreID"; then,
  // unless `noSave`, the wrapper's UpdateLinks is cleared and the item saved
  // by the common save handler, with the guarded pump run before and after.
  // At the end the wrapper's UpdateLinks is False. True when the rebuild ran
  // to its end; a failure (a save that met a newer version of the item
  // among them) ends it quietly with False and leaves UpdateLinks set. A
  // contact whose link recordset cannot be read keeps its link fields as
  // they are (False; the event log notes it).
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override;

 private:
  // An item whose rebuild is under way: the object, and its EntryID when it
  // has one (a CDO message's client item is another object of the same
  // item).
  struct UnderWay {
    Variant item;
    std::string entryId;
  };
  // Notes the item as under way for as long as it lives.
  class UnderWayMark;
  bool IsUnderWay(const Variant& item, const std::string& entryId) const;

  LinkListRebuildNeighbours n_;
  std::vector<UnderWay> underWay_;
};

// Whether two link lists hold different entries: ClientObject.CompareKeys's
// test with ";" - one empty and the other not, a different number of
// entries, or entries that differ once both are sorted (empty entries
// count).
bool LinkListsDiffer(const std::string& stored, const std::string& rebuilt);

}  // namespace qv::links
