#include "addin/inspectors/item_close.h"

#include <algorithm>
#include <optional>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"

namespace qv::inspectors {

namespace {

bool CloseSameObject(const Variant& a, const Variant& b) {
  return a.HoldsObject() && b.HoldsObject() && a.AsObject() == b.AsObject();
}

runtime::WrapperFace* CloseWrapperOf(const Variant& argument) {
  return runtime::AsAddinObject<runtime::WrapperFace>(argument);
}

// Whether the argument is a wrapper of the add-in that has the member.
bool CloseAnswers(const Variant& argument, runtime::WrapperMember member) {
  auto* wrapper = CloseWrapperOf(argument);
  return wrapper && wrapper->Answers(member);
}

std::string CloseItemIdOf(const Variant& argument) {
  std::string id;
  if (auto* wrapper = CloseWrapperOf(argument)) Try([&] { id = wrapper->ItemID(); });
  return id;
}


// A standard message class such as "IPM.Contact" (two parts), not a mail:
// the classes whose items may carry a one-off form definition.
bool CloseStripsForm(const std::string& messageClass) {
  return messageClass != "IPM.Note" && !messageClass.empty() &&
         std::count(messageClass.begin(), messageClass.end(), '.') == 1;
}

}  // namespace

void ItemClose::WritePendingChanges(const Variant& argument, const Variant& item) {
  Try([&] {
    if (!n_.logSwitch.LogFieldChanges()) return;
    Variant changes = runtime::RequireAddinObject<runtime::WrapperFace>(argument).FieldChanges();
    if (!changes.HoldsObject() || GetMember(changes, "Count").ToLong() < 1) return;
    if (runtime::StoredEntryID(item).empty()) {
      WriteOnceStored(argument, item, changes);
      return;
    }
    WriteStoredChanges(argument, item, changes);
  });
}

void ItemClose::WriteStoredChanges(const Variant& argument, const Variant& item, const Variant& changes) {
  Variant folderClass = n_.folderClasses.FolderClassByItem(item);
  if (!folderClass.HoldsObject()) return;
  // The pending changes stay on the wrapper: a history that could not be
  // written loses nothing.
  n_.history.WriteFieldChanges(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Folder(), item,
                               changes, argument);
}

void ItemClose::WriteOnceStored(const Variant& argument, const Variant& item, const Variant& changes) {
  // A window closed with "save" (or a Yes to "Do you want to save
  // changes?") stores its new item only after the item's Close, when the
  // wrapper has let go of it and hears no Write: the window's own close,
  // which follows that save, writes what the item's Close could not. A
  // close that discards the item leaves it unstored, and nothing is written.
  auto client = outlook::AsItem(item);
  auto window = client ? client->OpenInspector() : nullptr;
  if (!window || !window->IsOpen()) return;
  std::erase_if(awaitingSave_, [](const AwaitingSave& a) { return *a.done; });
  auto done = std::make_shared<bool>(false);
  Connection closed =
      window->Events().On("Close", [this, done, wrapper = argument, stored = item, pending = changes](Args&) {
        if (*done) return;
        *done = true;
        Try([&] {
          if (!runtime::StoredEntryID(stored).empty()) WriteStoredChanges(wrapper, stored, pending);
        });
      });
  awaitingSave_.push_back({done, std::move(closed)});
}

bool ItemClose::ForgetActiveWindow(const Variant& argument) {
  Variant active = Variant::Nothing();
  Variant current = Variant::Nothing();
  Try([&] { active = n_.activeWindow.ActiveInspector(); });
  if (active.HoldsObject()) Try([&] { current = GetMember(active, "CurrentItem"); });
  if (!current.HoldsObject()) return false;
  // An Outlook item as argument has no ItemID: its window counts as the one.
  if (CloseAnswers(argument, runtime::WrapperMember::ItemID) && runtime::StoredEntryID(current) != CloseItemIdOf(argument)) {
    return false;
  }

  n_.activeWindow.SetActiveInspector(Variant::Nothing());
  Try([&] {
    Variant associated = runtime::RequireAddinObject<runtime::WrapperFace>(argument).Associated();
    if (!associated.HoldsObject()) return;
    const std::string associatedId = runtime::StoredEntryID(associated);
    Variant windows = GetMember(n_.objects.Application, "Inspectors");
    const std::int32_t count = GetMember(windows, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant window = CallMember(windows, "Item", {Variant(i)});
      if (runtime::StoredEntryID(GetMember(window, "CurrentItem")) == associatedId) {
        n_.activeWindow.SetActiveInspector(GetMember(associated, "GetInspector"));
        return;
      }
    }
  });
  return true;
}

bool ItemClose::ClosedBefore(const Variant& argument, Collection& open) {
  std::erase_if(closed_, [](const std::weak_ptr<Object>& gone) { return gone.expired(); });
  auto wasClosed = [this](const Variant& v) {
    if (!v.HoldsObject()) return false;
    const Object* object = v.AsObject().get();
    return std::any_of(closed_.begin(), closed_.end(),
                       [object](const std::weak_ptr<Object>& c) { return c.lock().get() == object; });
  };
  // A wrapper is asked about itself: a new wrapper of an item closed before
  // is a window of its own.
  if (!wasClosed(argument)) return false;
  // Registered again since (a mail shown anew in its own window): the entry
  // holds the wrapper itself, or for an item, a wrapper of it. The entry of
  // a new window on an item whose old wrapper was closed is not the old
  // wrapper's to remove.
  const bool anItem = !IsProgramWrapper(argument);
  for (std::int32_t i = 1; i <= open.Count(); ++i) {
    Variant entry = Variant::Nothing();
    Try([&] { entry = open.Item(Variant(i)); });
    if (CloseSameObject(entry, argument)) return false;
    if (!anItem) continue;
    if (CloseSameObject(runtime::WrapperClassItem(entry), argument)) return false;
  }
  return true;
}

void ItemClose::RememberClosed(const Variant& argument, const Variant& item, const Variant& found) {
  for (const Variant* v : {&argument, &item, &found}) {
    if ((*v).HoldsObject()) closed_.push_back(v->AsObject());
  }
}

void ItemClose::CloseItem(const Variant& argument, Collection& open, bool keepInspectorOpen, bool removeForm) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "CloseItem");

  // The item and the key it is kept under.
  const std::string type = argument.HoldsObject() ? LowerAscii(argument.AsObject()->TypeName()) : std::string();
  Variant item = argument;
  std::string key;
  if (vb::Like(type, "cls*")) {
    item = runtime::WrapperClassItem(argument);
  } else if (!vb::Like(type, "*item") && !HasMember(argument, "Subject")) {
    key = CloseItemIdOf(argument);
  }
  const Variant formItem = item;
  if (key.empty()) key = item.HoldsObject() ? runtime::StoredEntryID(item) : CloseItemIdOf(argument);
  if (ClosedBefore(argument, open)) return;
  std::string searchKey;
  if (item.HoldsObject()) Try([&] { searchKey = n_.identity.SearchKey(item); });

  WritePendingChanges(argument, item);

  // The entry: by its key, by a new item's search key, by the wrapper's ItemID,
  // then by the wrapper itself or its item's EntryID.
  Variant found = Variant::Nothing();
  std::int32_t position = 0;
  auto under = [&open](const std::string& k) {
    return !k.empty() && open.Contains(k) ? open.Item(Variant(k)) : Variant::Nothing();
  };
  found = under(key);
  if (!found.HoldsObject() && !searchKey.empty()) {
    key = searchKey;
    found = under(key);
    if (!found.HoldsObject() && argument.HoldsObject()) {
      const std::string itemId = CloseItemIdOf(argument);
      if (!itemId.empty()) {
        key = itemId;
        found = under(key);
      }
    }
  }
  if (!found.HoldsObject() && CloseAnswers(argument, runtime::WrapperMember::ClassItem)) {
    const std::string entryId = runtime::StoredEntryID(item);
    for (std::int32_t i = 1; i <= open.Count(); ++i) {
      Variant entry = open.Item(Variant(i));
      std::string entryItemId;
      if (auto* face = CloseWrapperOf(entry)) Try([&] { entryItemId = runtime::StoredEntryID(face->ClassItem()); });
      if (CloseSameObject(entry, argument) || (!entryId.empty() && entryItemId == entryId)) {
        found = entry;
        position = i;
        key = std::to_string(i);
        break;
      }
    }
  }

  if (!key.empty() && found.HoldsObject()) {
    bool forgotten = false;
    std::optional<AutomationError> failed;
    if (!keepInspectorOpen) failed = CaughtError([&] { forgotten = ForgetActiveWindow(argument); });
    // The wrapper that ends is the one whose entry goes (a wrapper passed as
    // the argument is no item, so a lookup by item never finds it).
    Variant wrapper = found;
    if (!IsProgramWrapper(wrapper)) {
      bool anyKey = false;
      Try([&] { wrapper = n_.inspectors.GetItemClassFromItem(argument, anyKey, n_.identity); });
    }
    // A wrapper class without ShutDown takes no part in it: it lets go of
    // its item itself.
    if (!keepInspectorOpen && CloseAnswers(wrapper, runtime::WrapperMember::ShutDown)) {
      auto ended = CaughtError([&] { CloseWrapperOf(wrapper)->ShutDown(); });
      if (ended && forgotten && !failed) failed = ended;
    }
    if (failed) runtime::ShowStandardError(n_.boxes, "CloseItem", *failed);
    // The entry goes whatever happened to its wrapper: a dead entry would only
    // answer for an item that is no longer open.
    Try([&] {
      if (position > 0) {
        if (open.Count() >= position && CloseSameObject(open.Item(Variant(position)), found)) {
          open.Remove(Variant(position));
        }
      } else if (open.Contains(key)) {
        open.Remove(Variant(key));
      }
    });
  }

  RememberClosed(argument, item, found);

  if (removeForm && formItem.HoldsObject()) {
    Try([&] {
      if (CloseStripsForm(GetMember(formItem, "MessageClass").ToString())) n_.forms.RemoveMessageForm(formItem);
    });
  }

  Try([&] {
    if (GetMember(GetMember(n_.objects.Application, "Inspectors"), "Count").ToLong() == 0) {
      n_.activeWindow.SetActiveInspector(Variant::Nothing());
    }
  });
}

}  // namespace qv::inspectors
