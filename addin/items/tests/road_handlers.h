#pragma once
// The common road's handlers as the item wrappers' tests meet them: each
// call is written down in order ("Handler", with the property or field name
// after a colon for the change handlers), and a test sets what a handler
// answers, which ones fail, what extra effect a call has and which calls it
// does not judge. Shared by the tests of the wrappers and of every class's
// own behaviour.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/items/item_event_handlers.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::items::test {

struct RoadHandlers : ItemOpenEvents,
                      ItemChangeEvents,
                      ItemWriteEvents,
                      ItemCloseEvents,
                      ItemWindowParts,
                      runtime::MessageBoxes {
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  // A handler's answer by its written-down name (True when not given).
  std::map<std::string, bool> answers;
  // Handlers raising 5.
  std::set<std::string> raising;
  // Effects a test adds to a handler (the wrapper, or the item for
  // ItemWasSaved and AssociationRelationship, is its argument). A change
  // handler's effect may be keyed by its name alone ("LogFieldChanges"),
  // for every property.
  std::map<std::string, std::function<void(const Variant&)>> effects;
  // Calls not written down (answers, failures and effects still apply), by
  // name or by the name before the colon.
  std::set<std::string> unrecorded;
  // The item SetAssociated gives the wrapper as its Associated (Nothing:
  // none), and the alias CommonAssociatedProperty gives it (empty: none).
  Variant associated = Variant::Nothing();
  std::string associatedAlias;
  // The right to change items (asked at every write, never written down).
  bool mayModify = true;
  // What the window's parts answer: False stands for the session's
  // stand-ins, which raise 91.
  bool windowPartsBuilt = true;
  // The window's wrapper NewWindowWrapper makes (nullptr: none).
  std::shared_ptr<runtime::test::FakeObject> windowWrapper;
  // The command-bar builder the window is given, and the one the
  // property-change handler hands back (Nothing: none).
  Variant commandBar = Variant::Nothing();
  Variant commandBarHandedBack = Variant::Nothing();
  // Whether the associated opening is written down with the wrapper's
  // EventManager ("CommonAssociatedOpenEvent[NO PROPERTYCHANGE]"), and the
  // shared write with its events switch ("CommonWriteEventHandler+events").
  bool noteEventMode = false;
  bool noteWriteEvents = false;

  static std::shared_ptr<runtime::test::FakeObject> NewWindowWrapperFake() {
    auto fake = runtime::test::FakeWrapper::Make("clsInspector");
    fake->With("ActiveInspector", Variant::Nothing())
        .With("Alias", Variant(std::string()))
        .With("ItemID", Variant(std::string()));
    return fake;
  }

  bool Called(const std::string& name) const {
    for (const auto& call : calls) {
      if (call == name) return true;
    }
    return false;
  }

  bool Note(const std::string& name, const Variant& wrapper) {
    const std::string base = name.substr(0, name.find(':'));
    if (!unrecorded.count(name) && !unrecorded.count(base)) calls.push_back(name);
    if (auto it = effects.find(name); it != effects.end()) {
      it->second(wrapper);
    } else if (auto whole = effects.find(base); base != name && whole != effects.end()) {
      whole->second(wrapper);
    }
    if (raising.count(name)) Raise(5, name, "the handler failed");
    auto it = answers.find(name);
    return it == answers.end() || it->second;
  }
  void PartNotBuilt(const std::string& name, const Variant& wrapper) {
    Note(name, wrapper);
    if (!windowPartsBuilt) Raise(91, "Quorvel", name + " is not built yet");
  }

  bool SetAssociated(const Variant& w) override {
    const bool answer = Note("SetAssociated", w);
    if (associated.HoldsObject()) Target(w).Set("Associated", associated);
    return answer;
  }
  Variant CommonAssociatedProperty(const Variant& w, const Variant& item) override {
    if (item.IsNothing()) return item;
    Note("CommonAssociatedProperty", w);
    if (!associatedAlias.empty()) Try([&] { LetMember(w, "AssociatedAlias", Variant(associatedAlias)); });
    return item;
  }
  void CommonOpenEventHandler(const Variant& w) override { Note("CommonOpenEventHandler", w); }
  bool CommonAssociatedOpenEvent(const Variant&, const Variant&, const Variant& w) override {
    if (!noteEventMode) return Note("CommonAssociatedOpenEvent", w);
    return Note("CommonAssociatedOpenEvent[" + GetMember(w, "EventManager").ToString() + "]", w);
  }
  bool AssociationItemOpen(const Variant& w, const Variant&, const Variant&) override {
    return Note("AssociationItemOpen", w);
  }
  bool SearchFormItemOpen(const Variant& w) override { return Note("SearchFormItemOpen", w); }
  bool ItemWasSaved(const Variant& item) override { return Note("ItemWasSaved", item); }
  Variant NewWindowWrapper() override {
    Note("NewWindowWrapper", Variant::Nothing());
    return windowWrapper ? Variant(std::static_pointer_cast<Object>(windowWrapper)) : Variant::Nothing();
  }
  void LogFieldChanges(const Variant& w, const std::string& field) override { Note("LogFieldChanges:" + field, w); }
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant& w, Variant& bar) override {
    Note("CommonPropertyChangeEventHandler:" + name, w);
    if (commandBarHandedBack.IsObject()) bar = commandBarHandedBack;
  }
  bool MessageCanModify(const Variant&) override { return mayModify; }
  void MapItemControls(const Variant&, const Variant&, const Variant& w) override {
    PartNotBuilt("MapItemControls", w);
  }
  Variant NewCommandBar() override {
    PartNotBuilt("NewCommandBar", Variant::Nothing());
    return commandBar;
  }
  void InitializeMultiPage(const Variant& w, const Variant&) override { PartNotBuilt("InitializeMultiPage", w); }
  void DoEvents(const Variant& w) override { Note("DoEvents", w); }
  bool CommonWriteEventHandler(const Variant& w, bool raiseEvents) override {
    return Note(noteWriteEvents && raiseEvents ? "CommonWriteEventHandler+events" : "CommonWriteEventHandler", w);
  }
  void WriteNewItemID(const Variant& w) override { Note("WriteNewItemID", w); }
  void WriteFirstSaveHistory(const Variant& w) override { Note("WriteFirstSaveHistory", w); }
  void WriteItem(const Variant& w) override { Note("WriteItem", w); }
  void AssociationRelationship(const Variant& item) override { Note("AssociationRelationship", item); }
  void WriteQvUserName(const Variant& w) override { Note("WriteQvUserName", w); }
  bool CommonSaveEventHandler(const Variant& w) override { return Note("CommonSaveEventHandler", w); }
  void CommonSendEventHandler(const Variant& w) override { Note("CommonSendEventHandler", w); }
  void SaveAndCloseInspector(const Variant& w) override { Note("SaveAndCloseInspector", w); }
  void CommonCloseEventHandler(const Variant& w) override { Note("CommonCloseEventHandler", w); }
  // Both shut the wrapper down, as the session's do.
  void CloseItem(const Variant& w) override {
    Note("CloseItem", w);
    if (HasMember(w, "ShutDown")) CallMember(w, "ShutDown");
  }
  void DropUnopenedWrapper(const Variant& w) override {
    Note("DropUnopenedWrapper", w);
    if (HasMember(w, "ShutDown")) CallMember(w, "ShutDown");
  }
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    boxes.push_back(prompt);
    return 1;
  }
};

// The handlers as the tests of a class's own behaviour set them up: a window
// wrapper to make, the associated opening written down with its mode, and
// the associated item's alias "Contacts".
struct ClassBehaviourHandlers : RoadHandlers {
  ClassBehaviourHandlers() {
    windowWrapper = NewWindowWrapperFake();
    noteEventMode = true;
    associatedAlias = "Contacts";
  }
};

// The handlers as the post and document classes' tests judge them: the
// change notes, the shared write and save, the window's end.
struct PostRoadHandlers : RoadHandlers {
  PostRoadHandlers() {
    unrecorded = {"SetAssociated",
                  "CommonAssociatedProperty",
                  "CommonOpenEventHandler",
                  "CommonAssociatedOpenEvent",
                  "AssociationItemOpen",
                  "SearchFormItemOpen",
                  "ItemWasSaved",
                  "NewWindowWrapper",
                  "WriteItem",
                  "AssociationRelationship",
                  "WriteQvUserName",
                  "CommonSendEventHandler",
                  "CommonCloseEventHandler",
                  "MapItemControls",
                  "NewCommandBar",
                  "InitializeMultiPage",
                  "DoEvents"};
    answers["SearchFormItemOpen"] = false;
  }
};

}  // namespace qv::items::test
