#pragma once
// The field-change record of an association item that was made or updated
// without a window (ClientObject's CreateAssociationItem): an item open in
// a window collects its changes in its wrapper and writes them when the
// window saves it, but an association item joined in code has no wrapper,
// so its four joining fields are written to the field-change log at once.
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/key_fields.h"
#include "addin/runtime/item_fields.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct AssociationFieldChangeNeighbours {
  // SafeEntryID: an item never saved has none.
  EntryIds& entryIds;
  // GetFolderClassByItem and the class's Folder.
  AssociationFolders& folders;
  // FormFieldValue (with the MAPI fallback).
  runtime::ItemFields& fields;
  // clsFieldChange.WriteFieldChanges.
  inspectors::FieldChangeHistory& history;
};

class AssociationFieldChanges {
 public:
  explicit AssociationFieldChanges(const AssociationFieldChangeNeighbours& neighbours) : n_(neighbours) {}

  // WriteAssociationFieldChanges: one pending change (clsFieldChanges) for
  // each of "qvAssociatingEntity", "qvAssociatedEntity",
  // "qvAssociatingSearchKey" and "qvAssociatedSearchKey", in that order -
  // the fixed names the association items are written with, whatever the
  // user's field prefix - each holding the item's current value, the time
  // now, the new-item mark (an updated association too) and type 8 (text),
  // written as one record of the item's folder (the item standing in for
  // its wrapper, no change key). Nothing for Nothing, an item never saved
  // or one whose folder has no class. Runs step by step: a value that
  // cannot be read is recorded empty, a record that cannot be made is left
  // out, and a failing log leaves the item as it is; nothing is shown or
  // traced.
  void WriteAssociationFieldChanges(const Variant& associationItem);

 private:
  AssociationFieldChangeNeighbours n_;
};

}  // namespace qv::links
