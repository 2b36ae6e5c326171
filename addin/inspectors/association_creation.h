#pragma once
// Joining a new item to the item it belongs with by an association item
// (modQVL.CreateAssociation). Which two items are joined follows from the
// folder class of the wrapper's alias: an item of an association folder joins
// the two entities of its link recordset; any other item opened from another
// item joins that item (the associating side) and itself (the associated
// side). Items not stored yet are saved first; the association item itself is
// written by the links (CreateAssociationItem). The association helpers call
// it after the first save of a new item.
#include <cstdint>
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

struct AssociationCreationNeighbours {
  // The open wrappers: a contact open in a window of its own is not saved
  // behind the user's back.
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  FolderClassesByAlias& folderClasses;
  AssociationLinks& links;
  // The entities of an association folder's item, by the EntryIDs of its
  // link recordset (in the root folder's store).
  runtime::ItemLookup& lookup;
  AssociationItems& associationItems;
  SaveHandler& save;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class AssociationCreation {
 public:
  explicit AssociationCreation(const AssociationCreationNeighbours& neighbours) : n_(neighbours) {}

  // Makes sure the wrapper's item and its counterpart are joined, traced as
  // "modQVL" / "CreateAssociation":
  // 1. no folder class for the wrapper's Alias: nothing;
  // 2. a class that lists two or more Associations: the items of the first
  //    and second rows of the item's link recordset (in the root folder's
  //    store) are the associating and the associated item;
  // 3. otherwise, with an AssociatedAlias: when the pair has no folder class,
  //    or one that lists associations, the wrapper's Associated item is the
  //    associating item and the wrapper's own item the associated one
  //    (`existing` is set to Nothing); a pair class without associations
  //    joins nothing;
  // 4. with both items known: an associating item without EntryID is saved,
  //    an associated contact without EntryID and without a window of its own
  //    too, and `existing` when it is set; then the association item is
  //    created or updated (saved, on behalf of the wrapper, without the key
  //    field), and the associating item is saved once more (the associated
  //    item instead when its value is the wrapper item's EntryID; a new
  //    wrapper item, which has none, is never saved again from here).
  // Any failure is shown in the standard form ("CreateAssociation - ...")
  // and ends the procedure; what was done stays done.
  void CreateAssociation(const Variant& wrapper, Variant& existing);

 private:
  void Join(const Variant& wrapper, const Variant& associating, const Variant& associated, Variant& existing);
  void Save(const Variant& item);

  AssociationCreationNeighbours n_;
};

}  // namespace qv::inspectors
