/*
 * Keeps the collection of open wrappers keyed, free of duplicate keys and in step with the windows
 * on screen. Adding an entry chooses a key and replaces an earlier holder of it; the flag and
 * event-mode operations go from an item to its wrapper; the visibility walk drops entries whose
 * window is gone. The collection belongs to the session, and positions in it are 1-based.
 */
#include "addin/inspectors/wrapper_registry.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/window_registry.h"

namespace qv::inspectors {

namespace {

// Anything that holds no object gives an empty name, which matches none of the type patterns used
// here.
std::string RegistryTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : std::string(); }

// The position of the entry under the key (1-based), 0 when none.
std::int32_t RegistryPositionOf(const Collection& open, const Variant& entry) {
  for (std::int32_t i = 1; i <= open.Count(); ++i) {
    Variant at = open.Item(Variant(i));
    // Compares object identity, not content.
    if (at.IsObject() && at.AsObject() == entry.AsObject()) return i;
  }
  return 0;
}

}  // namespace

bool IsProgramWrapper(const Variant& object) { return vb::Like(RegistryTypeName(object), "cls*"); }

// With keys "0", "1" and "2", removing "0" leaves a count of 2; "2" is taken, so the next key is
// "3".
std::string OpenWrapperRegistry::GeneratedKey(const Collection& open) const {
  // The count before the addition, as the capture wrappers were always keyed;
  // after removals that number may be held by another entry, which must not
  // be displaced.
  for (long n = open.Count();; ++n) {
    std::string key = std::to_string(n);
    if (!open.Contains(key)) return key;
  }
}

std::string OpenWrapperRegistry::AddItemToInspectorCollection(Collection& open, const Variant& entry,
                                                              std::string key) {
  modQVL::TraceScope trace(tracer_, "modQVL", "AddItemToInspectorCollection");
  // A return inside this lambda leaves only the lambda; the function still goes on to report a
  // failure or return the key.
  auto failed = CaughtError([&] {
    if (key.empty()) {
      const std::string type = RegistryTypeName(entry);
      if (vb::Like(type, "cls*")) {
        Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(entry).ClassItem();
        if (item.HoldsObject()) key = runtime::StoredEntryID(item);
        // Reached when the wrapper has no item yet or the item has no stored EntryID.
        if (key.empty()) key = GeneratedKey(open);
      } else if (vb::Like(type, "Appointment*") || vb::Like(type, "Task*")) {
        key = runtime::StoredEntryID(entry);
        if (key.empty()) key = GeneratedKey(open);
      } else {
        key = GeneratedKey(open);
      }
    }
    if (open.Contains(key)) {
      Variant earlier = open.Item(Variant(key));
      // Adding the same object again under its key changes nothing; without this check it would be
      // removed and shut down as its own predecessor.
      if (earlier.IsObject() && entry.IsObject() && earlier.AsObject() == entry.AsObject()) return;
      // The position has to be found before the removal, which takes the entry out and shifts the
      // later ones.
      const std::int32_t position = RegistryPositionOf(open, earlier);
      open.Remove(Variant(key));
      // The earlier wrapper would otherwise keep its hooks on an item whose
      // window the new one now runs.
      if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(earlier)) Try([&] { face->ShutDown(); });
      // With three entries and the key at position 2, two remain after the removal and the new
      // entry goes in at 2. Had it been at position 3, that is past the end, and the plain Add
      // below puts it last, which is the same place.
      if (position >= 1 && position <= open.Count()) {
        open.Add(entry, key, Variant(position));
        return;
      }
    }
    open.Add(entry, key);
  });
  if (failed) {
    runtime::ShowStandardError(boxes_, "AddItemToInspectorCollection", *failed);
    return {};
  }
  return key;
}

void OpenWrapperRegistry::ClearItemChanged(const Variant& itemOrWrapper) {
  Try([&] {
    Variant wrapper = itemOrWrapper;
    // A wrapper is used directly; anything else is taken as an item and looked up in the session.
    if (!IsProgramWrapper(wrapper)) {
      bool entryIdOnly = false;
      wrapper = GetItemClassFromItem(itemOrWrapper, entryIdOnly);
    }
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    // Answers is asked first, so a wrapper without ItemChanged is left alone.
    if (face && face->Answers(runtime::WrapperMember::ItemChanged)) face->SetItemChanged(false);
  });
}

std::string OpenWrapperRegistry::SetItemEventManager(const Variant& item, const std::string& mode, bool force) {
  if (!item.HoldsObject()) return {};
  bool entryIdOnly = false;
  Variant wrapper = GetItemClassFromItem(item, entryIdOnly);
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  if (!face || !face->Answers(runtime::WrapperMember::EventManager)) return {};
  std::string previous = face->EventManager();
  // Without force an existing mode wins: a wrapper already in mode "A" keeps it, and "A" is
  // returned. A caller that forced a mode can use the returned text to put the old one back.
  if (force || previous.empty()) face->SetEventManager(mode);
  return previous;
}

// Errors from Caption, Version or IsWordMail are not caught here; they reach
// UpdateVisibleInspectors and end its walk.
bool OpenWrapperRegistry::WindowIsGone(const Variant& entry) {
  if (!entry.HoldsObject()) return true;
  const Variant item = runtime::WrapperClassItem(entry);
  if (!item.HoldsObject()) return true;
  Variant inspector = Variant::Nothing();
  auto failed = CaughtError([&] { inspector = GetMember(item, "GetInspector"); });
  if (failed && failed->Description() == "The item has been moved or deleted.") return true;
  // Any other GetInspector failure leaves this as Nothing, so it counts as gone as well.
  if (!inspector.HoldsObject()) return true;
  const std::string caption = GetMember(inspector, "Caption").ToString();
  win::WindowRegistry& windows = win::CurrentWindows();
  const win::WindowHandle window = windows.FindWindow(std::nullopt, caption);
  if (window != 0 && windows.IsVisible(window)) return false;
  // No visible window has the caption at this point. A version text starting with 9 settles it as
  // gone without asking IsWordMail; otherwise the entry is gone only when IsWordMail is False.
  return vb::Like(GetMember(objects_.Application, "Version").ToString(), "9*") ||
         !GetMember(inspector, "IsWordMail").ToBool();
}

void OpenWrapperRegistry::UpdateVisibleInspectors() {
  modQVL::TraceScope trace(tracer_, "modQVL", "UpdateVisibleInspectors");
  Collection& open = session_.OpenWrappers();
  // A window that cannot be asked ends the walk; what was dropped stays dropped.
  Try([&] {
    // The index advances only past entries that stay. Restarting after a drop still terminates,
    // because each drop makes the collection shorter.
    for (std::int32_t i = 1; i <= open.Count();) {
      if (WindowIsGone(open.Item(Variant(i)))) {
        open.Remove(Variant(i));
        i = 1;
      } else {
        ++i;
      }
    }
  });
}

}  // namespace qv::inspectors
