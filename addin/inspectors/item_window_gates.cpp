#include "addin/inspectors/item_window_gates.h"

#include "addin/inspectors/wrapper_kinds.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/window_registry.h"

namespace qv::inspectors {

namespace {

constexpr const char* kGateExclusionsParameter = "E-Mail Message Class Exclusions";
constexpr const char* kGateRemoveLinkTag = "Remove Link";
constexpr const char* kGateClosingAlias = "Contacts";

std::string GateText(const Variant& object, const char* member) {
  std::string text;
  Try([&] { text = GetMember(object, member).ToString(); });
  return text;
}

// The window of that caption shows already: a shown window has the caption
// and none of that caption is still hidden. A new window object is made
// hidden before the client announces it, so a window of the same caption
// that another item shows (two contacts of one name) is never taken for it.
bool GateWindowShown(const std::string& caption) {
  win::WindowRegistry& windows = win::CurrentWindows();
  bool shown = false;
  for (win::WindowHandle w = windows.FindWindowEx(0, 0, std::nullopt, caption); w != 0;
       w = windows.FindWindowEx(0, w, std::nullopt, caption)) {
    if (!windows.IsVisible(w)) return false;
    shown = true;
  }
  return shown;
}

// Assigns an object to a member by name (Set).
void GateSetObject(const Variant& target, const char* member, const Variant& value) {
  Args none;
  Target(target).Set(member, none, value);
}

}  // namespace

runtime::GeneralState* ItemWindowGates::General() const { return n_.objects.General.get(); }

std::string ItemWindowGates::Mode() const {
  const Variant& mode = n_.state.ActivityState;
  return mode.IsString() ? mode.AsString() : std::string();
}

void ItemWindowGates::BeginEvent() { n_.timers.DeferredActionTimer().reset(); }

GateOutcome ItemWindowGates::MessageClassExclusions(const Variant& item) {
  std::string exclusions;
  Try([&] { exclusions = n_.parameters.Parameter(kGateExclusionsParameter); });
  if (exclusions.empty()) return GateOutcome::Continue;
  std::string messageClass;
  if (!Try([&] { messageClass = GetMember(item, "MessageClass").ToString(); })) return GateOutcome::Continue;
  if (!vb::Like(messageClass, "IPM.Note*")) return GateOutcome::Continue;
  const std::string lowered = vb::LCase(messageClass);
  for (const std::string& entry : vb::Split(exclusions, ",")) {
    if (!entry.empty() && vb::LCase(entry) == lowered) {
      modQVL::DoEvents(n_.tracer);
      return GateOutcome::End;
    }
  }
  return GateOutcome::Continue;
}

GateOutcome ItemWindowGates::KillNext(const Variant& inspector) {
  const std::string mode = Mode();
  if (mode == kModeKillNext) {
    n_.state.ActivityState = Variant(std::string(kModeKillNext2));
    CloseWithClosingWrapper(inspector);
    return GateOutcome::End;
  }
  if (mode == kModeKillNext2) {
    CloseWithClosingWrapper(inspector);
    return GateOutcome::End;
  }
  return GateOutcome::Continue;
}

GateOutcome ItemWindowGates::AlreadyVisibleWindow(const Variant& inspector) {
  const std::string caption = GateText(inspector, "Caption");
  bool shown = false;
  Try([&] { shown = GateWindowShown(caption); });
  if (!shown) return GateOutcome::Continue;

  runtime::GeneralState* general = General();
  std::string activeId;
  if (general) Try([&] { activeId = general->ActiveInspectorID(); });
  Variant live = Variant::Nothing();
  // An empty id is no item's: a window of a new item never stands for it.
  if (!activeId.empty()) {
    Try([&] {
      Collection& open = n_.inspectors.OpenWrappers();
      for (std::int32_t i = 1; i <= open.Count(); ++i) {
        Variant wrapper = open.Item(Variant(i));
        std::string id;
        if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper)) {
          Try([&] { id = runtime::StoredEntryID(face->ClassItem()); });
        }
        if (id == activeId) {
          live = wrapper;
          break;
        }
      }
    });
  }
  if (general) Try([&] { general->SetActiveInspector(inspector); });
  if (!live.HoldsObject()) {
    modQVL::DoEvents(n_.tracer);
    return GateOutcome::End;
  }
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(live).OpenMail(GetMember(inspector, "CurrentItem")); });
  modQVL::DoEvents(n_.tracer);
  if (general) Try([&] { general->SetActiveInspector(inspector); });
  modQVL::DoEvents(n_.tracer);
  return GateOutcome::End;
}

GateOutcome ItemWindowGates::TakeOverAndCaptures(const Variant& inspector, const Variant& item, bool& closeFlag,
                                                 bool& openAssociatedWasEmpty) {
  // The mail linking takes charge of a contact opened outside the folder set.
  bool takenOver = false;
  Try([&] { takenOver = n_.mail.AddToQVContacts(inspector); });
  if (takenOver) {
    if (vb::Like(GateText(n_.objects.Application, "Version"), "9*")) return GateOutcome::End;
    CloseWithClosingWrapper(inspector);
    return GateOutcome::End;
  }

  // Voice mail in a mailbox is left to the client.
  std::string messageClass;
  if (Try([&] { messageClass = vb::LCase(GetMember(item, "MessageClass").ToString()); }) &&
      (vb::Like(messageClass, "*voicemail*") || vb::Like(messageClass, "ipm.note.voice*"))) {
    bool mailbox = false;
    Try([&] { mailbox = n_.stores.IsMailboxStore(item); });
    if (mailbox) return GateOutcome::End;
  }

  runtime::GeneralState* general = General();
  // The selection reader: the forwarded item is collected and its window
  // closed once it is wrapped.
  const bool fromViewControl = general && general->GetItemFromViewControl;
  if (fromViewControl) {
    closeFlag = true;
    Try([&] {
      if (!general->Items.HoldsObject()) general->Items = Variant(std::static_pointer_cast<Object>(Collection::Create()));
      CallMember(general->Items, "Add", {item});
    });
  }

  // A command opening an item of a view control captures it.
  const std::string openAssociated = general ? general->CommandBarOpenAssociated : std::string();
  openAssociatedWasEmpty = openAssociated.empty();
  if (openAssociatedWasEmpty) return GateOutcome::Continue;
  Variant opened = Variant::Nothing();
  Try([&] {
    opened = n_.lookup.GetItemFromID(GetMember(item, "EntryID").ToString(),
                                     GetMember(GetMember(item, "Parent"), "StoreID").ToString());
  });
  // "VC Open": the item is shown as usual; the command clears its request.
  if (Mode() == kModeViewControlOpen) return GateOutcome::Continue;
  general->CommandBarOpenAssociated.clear();
  general->CommandBarOpenItem = runtime::StoredEntryID(opened);
  closeFlag = true;
  Try([&] {
    Variant control = general->CommandBarCtrl;
    if (control.HoldsObject() && HasMember(control, "Tag") && GetMember(control, "Tag").ToString() == kGateRemoveLinkTag) {
      n_.state.ActivityState = Variant(std::string(kModeKillNext));
    }
  });
  return GateOutcome::Continue;
}

void ItemWindowGates::CloseWithClosingWrapper(const Variant& inspector) {
  Collection& open = n_.inspectors.OpenWrappers();
  Variant item = Variant::Nothing();
  Try([&] { item = GetMember(inspector, "CurrentItem"); });
  // The contact wrapper closes the window; an item its binding does not
  // take is closed by the wrapper of its own kind, or it would stay open.
  const WrapperKind* kinds[] = {&ContactWrapperKind(), WrapperKindOfItem(item)};
  for (const WrapperKind* kind : kinds) {
    if (kind == nullptr) continue;
    Variant wrapper = Variant::Nothing();
    Try([&] { wrapper = n_.wrappers.NewItemWrapper(kind->className); });
    if (!wrapper.HoldsObject()) continue;
    const std::string key = n_.registry.AddItemToInspectorCollection(open, wrapper, std::string());
    if (key.empty()) continue;
    if (!Try([&] { GateSetObject(wrapper, kind->binder, inspector); })) {
      n_.inspectors.RemoveEntryOf(wrapper);
      Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ShutDown(); });
      continue;
    }
    auto* made = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    if (!made) return;
    Try([&] { made->SetItemID(std::string()); });
    Try([&] { made->SetAlias(kGateClosingAlias); });
    Try([&] { made->SetKillItem(true); });
    return;
  }
}

void ItemWindowGates::AskDeferredOpen(const Variant& liveItem) {
  std::string target;
  if (!Try([&] {
        target = GetMember(liveItem, "EntryID").ToString() + ";" +
                 GetMember(GetMember(liveItem, "Parent"), "StoreID").ToString();
      })) {
    return;
  }
  auto timer = clsTimer::Create(n_.timers, n_.deferredActions);
  timer->SetOpenItem(Variant(target));
  n_.timers.DeferredActionTimer() = timer;
}

void ItemWindowGates::EndEvent() {
  std::shared_ptr<clsTimer> timer = n_.timers.DeferredActionTimer();
  if (!timer) return;
  timer->SetInterval(kDeferredOpenInterval);
  timer->SetEnabled(true);
}

}  // namespace qv::inspectors
