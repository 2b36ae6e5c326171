#pragma once
// The list controls of a custom form (modQuorvel's LoadListControl): a list
// box's or combo box's Tag names where its rows come from - the pick list of
// a field of the shown item, a named pick list, a table or query of a
// database, or the items of a folder - and LoadListControl hands the control
// to that loader. The session keeps one ListLoaders for all windows.
#include <string>

#include "addin/controls/folder_list_loader.h"
#include "addin/controls/list_loader_neighbours.h"
#include "addin/controls/pick_list_loader.h"
#include "platform/automation/variant.h"

namespace qv::controls {

class ListLoaders {
 public:
  explicit ListLoaders(ListLoaderServices services) : s_(services), pickLists_(services), folders_(services) {}

  PickListLoader& PickLists() { return pickLists_; }
  FolderListLoader& Folders() { return folders_; }

  // `itemWrapper`: the item wrapper of the window (its GetClassItem is the
  // shown item); `controlWrapper`: the control's wrapper; `control`: the
  // control, or Empty/Nothing to take the wrapper's (GetClassItem), which is
  // then written back. The Tag is read by key prefix (list_control_tag.h);
  // JOURNAL sets the wrapper's Journal at once. A failure while taking the
  // control from its wrapper shows the standard error report; later steps
  // that fail are passed over.
  void LoadListControl(const Variant& itemWrapper, const Variant& controlWrapper, Variant& control);

 private:
  ListLoaderServices s_;
  PickListLoader pickLists_;
  FolderListLoader folders_;
};

}  // namespace qv::controls
