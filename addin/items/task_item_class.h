#pragma once
// What the two task wrappers add to the item wrappers' common road.
//
// clsTaskItem, the user's own tasks (and tasks of other system folders):
// saved only where they lie in a mailbox store and may be changed; not
// saved or sent while the wrapper's own work runs (its opening, a
// property-change handler), each refusal told to the user; the first save
// of a linked task records its folder's store and links its owner's user
// entry; a sent task has its link fields rebuilt and saved; a new task
// takes its contact's name as the start of its subject (SetSubject).
//
// clsPublicTaskItem, a task of the public "Tasks" folder: a new one is
// started in the user's own Tasks folder instead (linked to the contact it
// was started from), and a public copy whose personal task is known opens
// that task instead; any other public copy opens by itself, without the
// product's command bar, its changes only noted.
#include <string>

#include "addin/inspectors/item_linking.h"
#include "addin/items/item_class_behaviour.h"
#include "addin/items/task_item_neighbours.h"
#include "addin/runtime/message_boxes.h"

namespace qv::items {

// The refusals the task wrapper tells the user of.
inline constexpr const char* kTaskNoRightToEdit = "Sorry, you do not have permissions to edit this item!";
inline constexpr const char* kTaskSaveWhileBusy =
    "Sorry, this task cannot be saved while Quorvel is still updating it. Please save it again!";
inline constexpr const char* kTaskSendWhileBusy =
    "Sorry, this task cannot be sent while Quorvel is still updating it. Please send it again!";
inline constexpr const char* kTaskSaveInDesign =
    "Sorry, this task cannot be saved while its form is open in design mode!";

class TaskItemClass : public ItemClassBehaviour {
 public:
  TaskItemClass(TaskItemNeighbours& neighbours, runtime::MessageBoxes& boxes) : n_(neighbours), boxes_(boxes) {}

  // Its form's controls are bound wherever it lies; it has no tab pages.
  bool BindsControlsOutsideSystemFolders(const ItemWrapper&) const override { return true; }
  bool BuildsTabPages(const ItemWrapper&) const override { return false; }
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  bool HandsCustomChangeOn(ItemWrapper&, const std::string&) const override { return false; }
  WriteGate GateWrite(ItemWrapper& wrapper) const override;
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  void WriteEnded(ItemWrapper& wrapper) const override;
  bool RefusesSend(ItemWrapper& wrapper) const override;
  void Send(ItemWrapper& wrapper) const override;
  void SetSubject(ItemWrapper& wrapper) const override;

 private:
  // The Open has finished and no property-change handler runs.
  static bool Ready(const ItemWrapper& wrapper);
  TaskItemNeighbours& n_;
  runtime::MessageBoxes& boxes_;
};

class PublicTaskItemClass : public ItemClassBehaviour {
 public:
  // `linking`: the contact a new task was made from, and its primary items,
  // linked into the personal task.
  PublicTaskItemClass(PublicTaskNeighbours& neighbours, inspectors::ItemLinking& linking,
                      runtime::MessageBoxes& boxes)
      : n_(neighbours), linking_(linking), boxes_(boxes) {}

  bool OpensElsewhere(ItemWrapper& wrapper) const override;
  bool BuildsCommandBar(ItemWrapper&) const override { return false; }
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;

 private:
  // A new task started in the public folder: a personal one in its place.
  void StartPersonalTask(ItemWrapper& wrapper) const;
  PublicTaskNeighbours& n_;
  inspectors::ItemLinking& linking_;
  runtime::MessageBoxes& boxes_;
};

}  // namespace qv::items
