#pragma once
// The post wrapper's own behaviour (clsPostItem): the posts the system keeps
// in its own folders - parameters, pick lists, field mappings and the
// field-change history items - as its own records.
//
// - Open: a new post opens with an empty body (not counted as a change); a
//   post of a folder below "Field Changes" counts as a history item (its
//   Alias becomes the history folder's); a new item of the E-mail folder is
//   not kept: its opening is refused and a new e-mail message is shown in
//   its place. The window opens whatever SetAssociated answers. A history
//   item's window shows its change rows in the grid
//   "grdFieldChanges" of its page "Message". The client's button 2575 is
//   taken off the window's bars; in "Documents" button 5565 of the bar
//   "Format" is run.
// - Property changes: a built-in property's change while the window opens,
//   and any change of "UnRead", is passed over altogether; every other
//   change sets the change mark (propertiesChanged).
// - Write (the right to change the item asked first): a save in
//   "Parameters" with "Refresh Parameters" on marks RefreshParameters; in
//   the PickLists and "Field Mappings" folders a changed post takes the
//   entries of its pick-value list box into "qvPickValues" (joined by ";")
//   and empties "qvElement", and a PickLists save empties the pick-list
//   cache; a post without "qvSearchKey" gets its link fields. No
//   field-change history and no shared write.
// - Close: RefreshParameters reloads every parameter.
#include "addin/items/item_class_behaviour.h"
#include "addin/items/post_item_neighbours.h"

namespace qv::items {

class PostItemClass : public ItemClassBehaviour {
 public:
  explicit PostItemClass(const PostItemNeighbours& neighbours) : n_(neighbours) {}

  void PrepareOpen(ItemWrapper& wrapper) const override;
  bool RefusesOpen(ItemWrapper& wrapper) const override;
  bool OpensWhateverSetAssociatedSays(const ItemWrapper&) const override { return true; }
  void FinishOpen(ItemWrapper& wrapper) const override;
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool AsksRightToChange(const ItemWrapper&) const override { return true; }
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  void Close(ItemWrapper& wrapper) const override;

 private:
  std::string SystemAlias(const char* systemName) const;
  void ShowHistory(ItemWrapper& wrapper) const;
  void TakePickValues(ItemWrapper& wrapper) const;
  PostItemNeighbours n_;
};

}  // namespace qv::items
