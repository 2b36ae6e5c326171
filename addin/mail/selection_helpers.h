#pragma once
// The items a person has selected, as the forms' scripts and the commands
// ask for them through ClientObject: GetViewControlItems (the selection of
// a view control on a form page, or, when the control does not hand it
// out, the items rebuilt from its forward) and GetFolderItems (every item a
// folder's view shows, through the explorer's Select All).
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The form pages' view controls of an item (GetControlsByType "IOVCTL").
class ViewControls {
 public:
  virtual ~ViewControls() = default;
  // The first view control on the item's form pages; Nothing when none.
  virtual Variant FirstViewControl(const Variant& item) = 0;
};

struct SelectionHelperNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application and clsGeneral's capture members
  // (GetItemFromViewControl, Items), which the routing of new item windows
  // fills.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  ViewControls& viewControls;
};

class SelectionHelpers {
 public:
  explicit SelectionHelpers(const SelectionHelperNeighbours& neighbours) : n_(neighbours) {}

  // Without a view control: the first one of the item's pages, the item
  // being the active window's when neither is given. The control's
  // Selection; when it has none, its Forward: the routing collects the
  // forward, whose embedded items are each saved in a private temporary
  // folder under a name of their own, made an item of Deleted Items again
  // and saved; the temporary files go. An empty Collection when there is
  // no control, no forward or no attachment. The capture members are
  // cleared on every way out.
  Variant GetViewControlItems(const Variant& viewControl, const Variant& item);
  // The active explorer's Selection after its Select All (control 756 of
  // its "Edit" bar) in the folder (its current one when none is given);
  // the explorer shows its folder of before again. Nothing without a
  // folder, the bar or the control.
  Variant GetFolderItems(const Variant& folder);

 private:
  void ClearCapture();
  Variant RebuiltFromForward();

  SelectionHelperNeighbours n_;
};

}  // namespace qv::mail
