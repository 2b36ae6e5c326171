/*
 * Stands in, as one object, for the handlers and window parts an item class calls, so a test can
 * steer each answer and read back the order of calls. Most overrides pass through Note, which logs
 * the call, runs the test's effect and then raises or answers; the window parts pass through
 * PartNotBuilt, which depends on windowPartsBuilt alone. One string serves as log entry and as key
 * into refusing, raising and effects. Some overrides also act on the wrapper, setting its
 * association or shutting it down, so the class meets the state that would follow.
 */
#pragma once
// The common handlers as a class's own behaviour meets them in its tests:
// each call is written down ("Handler", with the property name after a colon
// for the change handlers) in order; answers, failures and extra effects are
// set per test. Shared by the tests of the classes' own behaviour.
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

struct ClassBehaviourHandlers : ItemOpenEvents,
                                ItemChangeEvents,
                                ItemWriteEvents,
                                ItemCloseEvents,
                                ItemWindowParts,
                                runtime::MessageBoxes {
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  // A handler answering False (every other answers True).
  std::set<std::string> refusing;
  // A handler raising 5.
  std::set<std::string> raising;
  // Effects a test adds to a handler (the wrapper is its argument).
  std::map<std::string, std::function<void(const Variant&)>> effects;
  // The item SetAssociated finds (Nothing: none), and the alias
  // CommonAssociatedProperty gives it.
  Variant associated = Variant::Nothing();
  std::string associatedAlias = "Contacts";
  bool mayModify = true;
  // What the window's parts answer: the session's stand-ins raise 91.
  bool windowPartsBuilt = true;
  // The window's wrapper NewWindowWrapper makes (nullptr: none).
  std::shared_ptr<runtime::test::FakeObject> windowWrapper = NewWindowWrapperFake();

  // Each fixture gets its own fake, with ActiveInspector, Alias and ItemID present from the start
  // so that they can be read before anything has assigned them.
  static std::shared_ptr<runtime::test::FakeObject> NewWindowWrapperFake() {
    auto fake = runtime::test::FakeObject::Make("clsInspector");
    fake->With("ActiveInspector", Variant::Nothing()).With("Alias", Variant(std::string())).With("ItemID", Variant(std::string()));
    return fake;
  }

  // The call is logged before anything can raise, so a failing handler still shows in calls. The
  // effect runs before the two sets are consulted, so an effect may add its own handler to raising
  // or refusing for the same call. With "WriteItem" in raising, the log gains "WriteItem" and
  // error 5 follows. Void overrides drop the answer, so refusing changes nothing for them.
  bool Note(const std::string& name, const Variant& wrapper) {
    calls.push_back(name);
    // Looked up with find because indexing would insert an empty function for an unlisted name,
    // and calling that throws.
    if (auto it = effects.find(name); it != effects.end()) it->second(wrapper);
    if (raising.count(name)) Raise(5, name, "the handler failed");
    return refusing.count(name) == 0;
  }
  // Logs first, so an attempt to build a part is visible even when it raises 91; effects, refusing
  // and raising are not consulted here.
  void PartNotBuilt(const std::string& name) {
    calls.push_back(name);
    if (!windowPartsBuilt) Raise(91, "Quorvel", name + " is not built yet");
  }

  bool SetAssociated(const Variant& w) override {
    // The answer is taken first and returned last: an effect can still change associated before it
    // is read, and a refused call sets Associated all the same.
    const bool answer = Note("SetAssociated", w);
    if (associated.IsObject() && !associated.IsNothing()) Target(w).Set("Associated", associated);
    return answer;
  }
  Variant CommonAssociatedProperty(const Variant& w, const Variant& item) override {
    // Nothing goes back before the log is touched, so an entry for this handler means there was an
    // associated item.
    if (item.IsNothing()) return item;
    calls.push_back("CommonAssociatedProperty");
    Try([&] { LetMember(w, "AssociatedAlias", Variant(associatedAlias)); });
    return item;
  }
  void CommonOpenEventHandler(const Variant& w) override { Note("CommonOpenEventHandler", w); }
  bool CommonAssociatedOpenEvent(const Variant&, const Variant&, const Variant& w) override {
    // The event manager's mode becomes part of the name, so a test that refuses or raises this
    // handler must give the brackets too: mode "Send" is keyed as
    // "CommonAssociatedOpenEvent[Send]".
    const std::string mode = GetMember(w, "EventManager").ToString();
    return Note("CommonAssociatedOpenEvent[" + mode + "]", w);
  }
  bool AssociationItemOpen(const Variant& w, const Variant&, const Variant&) override {
    return Note("AssociationItemOpen", w);
  }
  bool SearchFormItemOpen(const Variant& w) override { return Note("SearchFormItemOpen", w); }
  bool ItemWasSaved(const Variant& item) override { return Note("ItemWasSaved", item); }
  Variant NewWindowWrapper() override {
    Note("NewWindowWrapper", Variant::Nothing());
    // A null pointer is turned into Nothing here, so the caller can test for a missing window in
    // the automation way.
    return windowWrapper ? Variant(std::static_pointer_cast<Object>(windowWrapper)) : Variant::Nothing();
  }
  void LogFieldChanges(const Variant& w, const std::string& field) override { Note("LogFieldChanges:" + field, w); }
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant& w, Variant&) override {
    Note("CommonPropertyChangeEventHandler:" + name, w);
  }
  bool MessageCanModify(const Variant&) override { return mayModify; }
  void MapItemControls(const Variant&, const Variant&, const Variant&) override { PartNotBuilt("MapItemControls"); }
  Variant NewCommandBar() override {
    PartNotBuilt("NewCommandBar");
    return Variant::Nothing();
  }
  void InitializeMultiPage(const Variant&, const Variant&) override { PartNotBuilt("InitializeMultiPage"); }
  void DoEvents(const Variant& w) override { Note("DoEvents", w); }
  bool CommonWriteEventHandler(const Variant& w, bool) override { return Note("CommonWriteEventHandler", w); }
  void WriteNewItemID(const Variant& w) override { Note("WriteNewItemID", w); }
  void WriteItem(const Variant& w) override { Note("WriteItem", w); }
  void AssociationRelationship(const Variant& item) override { Note("AssociationRelationship", item); }
  void WriteQvUserName(const Variant& w) override { Note("WriteQvUserName", w); }
  bool CommonSaveEventHandler(const Variant& w) override { return Note("CommonSaveEventHandler", w); }
  void CommonSendEventHandler(const Variant& w) override { Note("CommonSendEventHandler", w); }
  void SaveAndCloseInspector(const Variant& w) override { Note("SaveAndCloseInspector", w); }
  void CommonCloseEventHandler(const Variant& w) override { Note("CommonCloseEventHandler", w); }
  void CloseItem(const Variant& w) override {
    Note("CloseItem", w);
    // The member is checked first so that a test may pass a plain fake that has no ShutDown.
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

}  // namespace qv::items::test
