#include <optional>

#include "addin/items/item_wrapper.h"
#include "addin/items/task_item_class.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

namespace {


// The public window's wrapper goes before the user's own window shows: the
// two tasks share their search key, and a lookup by it must not find the
// public copy's wrapper while the personal task's window opens.
void LetPublicWrapperGo(ItemWrapper& wrapper) {
  const Variant me(wrapper.shared_from_this());
  Try([&] { wrapper.Neighbours().close.DropUnopenedWrapper(me); });
  wrapper.ShutDownWrapper();
}

}  // namespace

bool PublicTaskItemClass::OpensElsewhere(ItemWrapper& wrapper) const {
  const Variant item = wrapper.Item();
  std::string entryId;
  if (!Try([&] { entryId = GetMember(item, "EntryID").ToString(); })) return false;
  if (entryId.empty()) {
    StartPersonalTask(wrapper);
    return true;
  }
  const Variant personal = wrapper.personalItem;
  if (!personal.HoldsObject()) return false;
  LetPublicWrapperGo(wrapper);
  Try([&] { CallMember(personal, "Display"); });
  return true;
}

void PublicTaskItemClass::StartPersonalTask(ItemWrapper& wrapper) const {
  const Variant contact = wrapper.AssociatedItem();
  const bool fromContact =
      ValueOr([&] { return vb::Like(GetMember(contact, "MessageClass").ToString(), "IPM.Contact*"); }, false);
  // A contact that could not be stored has ended the opening before this
  // (the public copies' test of their contact): the one here is stored.
  Variant task = Variant::Nothing();
  const std::optional<AutomationError> failed = CaughtError([&] { task = n_.NewPersonalTask(); });
  if (failed) {
    runtime::ShowStandardError(boxes_, "oTaskItem_Open", *failed);
    return;
  }
  if (!task.HoldsObject()) return;
  if (fromContact) {
    Try([&] { linking_.AddLink(task, contact); });
    Try([&] { linking_.AddPrimaryLinks(task, contact); });
  }
  // The task's users are linked at its own first save, by the wrapper its
  // window gets (the public wrapper has no alias to link them under).
  LetPublicWrapperGo(wrapper);
  Try([&] { CallMember(task, "Display"); });
  Try([&] { wrapper.Neighbours().window.DoEvents(Variant(true)); });
}

bool PublicTaskItemClass::NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const {
  // A public copy's changes are only noted: nothing is logged and no shared
  // handler runs, and its write stores it as the user edited it.
  if (!custom && vb::LCase(name) == "links") wrapper.updateLinks = true;
  if (wrapper.openEvent) wrapper.itemChanged = true;
  return false;
}

}  // namespace qv::items
