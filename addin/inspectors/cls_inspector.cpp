#include "addin/inspectors/cls_inspector.h"

#include "addin/inspectors/item_window_bars.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/window.h"

namespace qv {

namespace {

bool InspectorSame(const Variant& a, const Variant& b) {
  return a.HoldsObject() && b.HoldsObject() && a.AsObject() == b.AsObject();
}

// The kind of item, as VB's TypeOf tells it: by the object's class, which
// can be told even of an item that can no longer be read.
bool InspectorItemIs(const Variant& item, const char* typeName) {
  return item.HoldsObject() && item.AsObject()->TypeName() == typeName;
}

std::string InspectorCaption(const Variant& window) { return GetMember(window, "Caption").ToString(); }

}  // namespace

std::shared_ptr<clsInspector> clsInspector::Create(const inspectors::InspectorWrapperNeighbours& neighbours) {
  return std::make_shared<clsInspector>(neighbours);
}

clsInspector::clsInspector(const inspectors::InspectorWrapperNeighbours& neighbours) : n_(neighbours) {
  Try([&] { n_.folderView.SetActivateFromFolder(false); });
}

clsInspector::~clsInspector() {
  sink_.Disconnect();
  const Variant window = ActiveInspector();
  if (!window.HoldsObject() || n_.alive.expired()) return;
  Try([&] {
    Variant active = n_.activeWindow.ActiveInspector();
    if (!active.HoldsObject()) return;
    if (InspectorCaption(active) == InspectorCaption(window)) n_.activeWindow.SetActiveInspector(Variant::Nothing());
  });
}

Variant clsInspector::ActiveInspector() const {
  ObjectPtr window = window_.lock();
  return window ? Variant(window) : Variant::Nothing();
}

void clsInspector::SetActiveInspector(const Variant& window) {
  Unhook();
  if (!window.HoldsObject()) return;
  window_ = window.AsObject();
  if (auto client = std::dynamic_pointer_cast<outlook::ClientWindow>(window.AsObject())) {
    // The window's events keep this object alive until its close unhooks it
    // (as a connection point holds its sink): the item wrapper may let go of
    // it first, and the close still has its work to do. It holds the window
    // only weakly, so a window that goes without a close takes it along.
    auto self = std::static_pointer_cast<clsInspector>(shared_from_this());
    sink_ = client->Events().Connect("", [self](std::string_view event, Args&) { self->Dispatch(event); });
  }
  Try([&] { n_.activeWindow.SetActiveInspector(window); });
  Try([&] { item_ = GetMember(window, "CurrentItem"); });
}

void clsInspector::Unhook() {
  sink_.Disconnect();
  window_.reset();
}

void clsInspector::Dispatch(std::string_view event) {
  // Held for the handler's length: the close unhooks the sink that holds it.
  auto keep = shared_from_this();
  // After the session's end the neighbours are gone: the window is let go.
  if (n_.alive.expired()) {
    Unhook();
    return;
  }
  if (EqualsNoCase(event, "Activate")) {
    OnActivate();
  } else if (EqualsNoCase(event, "Close")) {
    OnClose();
  } else if (EqualsNoCase(event, "Deactivate") || EqualsNoCase(event, "BeforeSize")) {
    modQVL::TraceScope trace(n_.tracer, kInspectorModule,
                             EqualsNoCase(event, "Deactivate") ? "oInspector_Deactivate" : "oInspector_BeforeSize");
  }
}

void clsInspector::OnActivate() {
  modQVL::TraceScope trace(n_.tracer, kInspectorModule, "oInspector_Activate");
  Variant active = Variant::Nothing();
  Try([&] { active = n_.activeWindow.ActiveInspector(); });
  if (!active.HoldsObject()) {
    Try([&] { n_.activeWindow.SetActiveInspector(ActiveInspector()); });
  } else {
    // Another window of the same item (or one whose caption cannot be
    // compared) keeps the record as it is. Two new items both lack an
    // EntryID, which makes them no more the same item than any other two.
    const Variant own = ActiveInspector();
    bool keepRecord = Holds([&] { return InspectorCaption(active) == InspectorCaption(own); });
    if (!keepRecord) {
      Variant activeItem = Variant::Nothing();
      Variant ownItem = Variant::Nothing();
      Try([&] { activeItem = GetMember(active, "CurrentItem"); });
      Try([&] { ownItem = GetMember(own, "CurrentItem"); });
      const std::string activeId = runtime::StoredEntryID(activeItem);
      keepRecord = !activeId.empty() && activeId == runtime::StoredEntryID(ownItem);
    }
    if (!keepRecord) {
      if (!own.HoldsObject()) return;
      Try([&] { n_.activeWindow.SetActiveInspector(own); });
    }
  }

  Try([&] { n_.folderView.SetActivateFromFolder(false); });

  Variant folder = Variant::Nothing();
  const bool contactFolder = Holds([&] {
    folder = GetMember(GetMember(n_.activeWindow.ActiveInspector(), "CurrentItem"), "Parent");
    return vb::Like(GetMember(folder, "DefaultMessageClass").ToString(), "IPM.Contact*");
  });
  if (contactFolder) Try([&] { n_.nameParser.SetNameParserStyle(n_.aliases.GetAliasByFolder(folder)); });
}

Variant clsInspector::ItemWrapperOf(const Variant& item) {
  Variant wrapper = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = false;
    wrapper = n_.inspectors.GetItemClassFromItem(item, entryIdOnly, n_.identity);
  });
  if (wrapper.HoldsObject() || !item.HoldsObject()) return wrapper;
  // An item that can no longer be read (moved or deleted) has neither
  // EntryID nor search key: its wrapper is the one that holds this item.
  Try([&] {
    for (const Variant& entry : n_.inspectors.OpenWrappers().Items()) {
      const Variant held = runtime::WrapperClassItem(entry);
      if (InspectorSame(held, item)) {
        wrapper = entry;
        return;
      }
    }
  });
  return wrapper;
}

bool clsInspector::OtherItemWindowsOpen(const Variant& closing) {
  // The closing window is still among the client's windows while it raises
  // Close; "no window left" means none but this one. A list that cannot be
  // read counts as empty.
  return ValueOr(
      [&] {
        Variant windows = GetMember(n_.objects.Application, "Inspectors");
        const std::int32_t count = GetMember(windows, "Count").ToLong();
        for (std::int32_t i = 1; i <= count; ++i) {
          if (!InspectorSame(CallMember(windows, "Item", {Variant(i)}), closing)) return true;
        }
        return false;
      },
      false);
}

void clsInspector::OnClose() {
  modQVL::TraceScope trace(n_.tracer, kInspectorModule, "oInspector_Close");
  const Variant window = ActiveInspector();
  const Variant item = item_;

  // A sent mail whose own Close and Send did not run is not ended here.
  bool throughWrapper = true;
  if (InspectorItemIs(item, "MailItem") && !itemCloseEvent_ && !runtime::StoredEntryID(item).empty() &&
      Holds([&] { return GetMember(item, "Sent").ToBool(); })) {
    throughWrapper = false;
  }

  mod2007::CleanUpCommandBars(n_.tracer, window);

  if (!alias_.empty() && InspectorItemIs(item, "ContactItem")) {
    if (!runtime::StoredEntryID(item).empty()) Try([&] { n_.recentItems.AddItemToRecentList(alias_, item); });
    Try([&] { n_.nameParser.SetNameParserStyle(""); });
  }

  if (throughWrapper) {
    const Variant wrapper = ItemWrapperOf(item);
    bool ended = false;
    if (!itemId_.empty() && wrapper.HoldsObject()) {
      // The entry is the one that holds this wrapper, whatever its key: a
      // new item's wrapper stays under its search key after the first save.
      if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper)) Try([&] { face->ShutDown(); });
      ended = n_.inspectors.RemoveEntryOf(wrapper);
    }
    // A wrapper that ended in its item's own Close has nothing left to close.
    if (!ended && wrapper.HoldsObject()) {
      Try([&] { n_.closing.CloseItem(wrapper, n_.inspectors.OpenWrappers(), false, true); });
    }
  }

  Unhook();

  if (!OtherItemWindowsOpen(window)) {
    Try([&] {
      if (n_.activeWindow.ActiveInspector().HoldsObject()) n_.activeWindow.SetActiveInspector(Variant::Nothing());
    });
  }

  if (InspectorItemIs(item, "TaskItem") || InspectorItemIs(item, "AppointmentItem")) {
    Try([&] { n_.publicCopies.SyncPublicCopy(item, false, false); });
  } else if (InspectorItemIs(item, "ContactItem")) {
    n_.mailLink.LinkMailToNewContact(item);
  }
}

bool clsInspector::Answers(runtime::WrapperMember member) const {
  using M = runtime::WrapperMember;
  return member == M::ItemID || member == M::Alias || member == M::ItemCloseEvent || member == M::ActiveInspector;
}

const MemberTable& clsInspector::Members() const {
  static const MemberTable table = [] {
    using I = clsInspector;
    MemberTable t;
    t.Property<I>(
        "ItemID", [](I& i) { return Variant(i.itemId_); }, [](I& i, const Variant& v) { i.itemId_ = v.ToString(); });
    t.Property<I>(
        "ItemCloseEvent", [](I& i) { return Variant(i.itemCloseEvent_); },
        [](I& i, const Variant& v) { i.itemCloseEvent_ = v.ToBool(); });
    t.Property<I>(
        "Alias", [](I& i) { return Variant(i.alias_); }, [](I& i, const Variant& v) { i.alias_ = v.ToString(); });
    t.ObjectProperty<I>(
        "ActiveInspector", [](I& i) { return i.ActiveInspector(); },
        [](I& i, const Variant& v) { i.SetActiveInspector(v); });
    return t;
  }();
  return table;
}

}  // namespace qv
