#include "addin/inspectors/write_event_handler.h"

#include <optional>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

namespace {

Variant WriteNewCollection() { return Variant(std::static_pointer_cast<Object>(Collection::Create())); }

// Marks one wrapper's write as running for the length of a scope; only the
// call that marked it takes the mark away again.
class WriteRunningMark {
 public:
  WriteRunningMark(std::unordered_set<const Object*>& running, const Object* wrapper)
      : running_(running), wrapper_(wrapper) {
    running_.insert(wrapper_);
  }
  ~WriteRunningMark() { running_.erase(wrapper_); }
  WriteRunningMark(const WriteRunningMark&) = delete;
  WriteRunningMark& operator=(const WriteRunningMark&) = delete;

 private:
  std::unordered_set<const Object*>& running_;
  const Object* wrapper_;
};

}  // namespace

bool WriteEventHandler::CommonWriteEventHandler(const Variant& wrapper, Variant& changes, bool raiseEvents) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "CommonWriteEventHandler");

  // A bare item, or a wrapper not bound to an item, has nothing to write.
  auto* w = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  if (!w || !w->Answers(runtime::WrapperMember::ClassItem)) return true;
  Variant item = Variant::Nothing();
  Try([&] { item = w->ClassItem(); });
  if (!item.HoldsObject()) return true;

  // Writing the history may raise this wrapper's own Write again; that inner
  // call must leave the work, and the mark, to the outer one.
  const Object* key = wrapper.AsObject().get();
  if (writing_.count(key)) return true;
  WriteRunningMark running(writing_, key);

  if (!changes.HoldsObject()) changes = WriteNewCollection();

  Try([&] { n_.attributes.SetFieldAttributes(wrapper, std::string()); });

  if (!runtime::StoredEntryID(item).empty() && Holds([&] { return n_.logSwitch.LogFieldChanges(); })) {
    WriteHistory(wrapper, item, changes);
  }

  if (raiseEvents) {
    Try([&] {
      Variant associated = w->Associated();
      n_.controlEvents.ControlEvents(wrapper, associated);
    });
  }
  return true;
}

void WriteEventHandler::WriteFirstSaveHistory(const Variant& wrapper) {
  auto* w = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  if (!w || !w->Answers(runtime::WrapperMember::ClassItem)) return;
  Variant item = Variant::Nothing();
  Try([&] { item = w->ClassItem(); });
  if (!item.HoldsObject()) return;
  const Object* key = wrapper.AsObject().get();
  if (writing_.count(key)) return;
  WriteRunningMark running(writing_, key);
  if (runtime::StoredEntryID(item).empty() || !Holds([&] { return n_.logSwitch.LogFieldChanges(); })) return;
  Variant changes = Variant::Nothing();
  WriteHistory(wrapper, item, changes);
}

void WriteEventHandler::WriteHistory(const Variant& wrapper, const Variant& item, Variant& changes) {
  auto* w = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  Variant pending = Variant::Nothing();
  if (w) Try([&] { pending = w->FieldChanges(); });
  if (!pending.HoldsObject()) return;
  changes = pending;
  if (ValueOr([&] { return GetMember(pending, "Count").ToLong(); }, 0) < 1) return;

  // The history lives in the folder the system folder aliases name; without
  // it there is nowhere to write, and the changes stay pending.
  bool hasHistoryFolder = false;
  Try([&] { hasHistoryFolder = n_.folders.HasFolderClass(n_.folders.SystemFolderAlias(kFieldChangesFolder)); });
  if (!hasHistoryFolder) return;

  Variant folder = Variant::Nothing();
  Try([&] {
    const std::string alias = w->Alias();
    if (n_.folders.HasFolderClass(alias)) folder = n_.folders.ClassFolder(alias);
  });

  // An item whose class has no default type is not logged; a type that
  // cannot be told does not stop the history.
  if (!Holds([&] { return !n_.defaultTypes.GetItemDefaultType(item).empty(); })) return;

  bool written = false;
  std::optional<AutomationError> failed =
      CaughtError([&] { written = n_.history.WriteFieldChanges(folder, item, changes, wrapper); });
  if (written) {
    Try([&] { w->SetFieldChanges(WriteNewCollection()); });
    return;
  }
  // The changes stay on the wrapper, so the next write (or the close) writes
  // them; the user learns that the history is behind.
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "CommonWriteEventHandler", *failed);
  } else {
    runtime::ShowMessage(n_.boxes,
                         "The field changes of this item could not be written to the history. They are kept and "
                         "written with its next save.",
                         48);
  }
}

}  // namespace qv::inspectors
