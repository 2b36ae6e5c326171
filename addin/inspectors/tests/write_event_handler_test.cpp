// The shared Write of the item wrappers: field attributes, the field-change
// history, re-entry and the associated item's control events.
#include "addin/inspectors/write_event_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

struct WriteBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  // Answers 1 and keeps the prompt. Most of these tests expect none, since only a failed history
  // write is shown to the user here.
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

struct WriteAttributes : FieldAttributes {
  // Holds the wrapper and the property name of each call. An empty name asks for all the
  // attributes and not for one field.
  std::vector<std::pair<Variant, std::string>> applied;
  void SetFieldAttributes(const Variant& wrapper, const std::string& property) override {
    applied.emplace_back(wrapper, property);
  }
};

// Can be turned off between writes, and the handler asks it again on the next one.
struct WriteSwitch : FieldChangeSwitch {
  bool on = true;
  bool LogFieldChanges() override { return on; }
};

// An empty type and a raised error are separate settings because the handler treats them
// differently: the first holds the history back, the second does not.
struct WriteDefaultTypes : ItemDefaultTypes {
  std::string type = "Contact Item";
  bool raises = false;
  std::string GetItemDefaultType(const Variant&) override {
    if (raises) Raise(438, "ClientObject", "Object doesn't support this property or method");
    return type;
  }
};

// The folder set: the classes it has, each with its own folder.
struct WriteFolders : HistoryFolders {
  std::map<std::string, FakePtr> classes;
  // The alias the history folder goes by. Changing it sends the handler to another class without
  // any change to the key it asks for.
  std::string historyAlias = "Field Changes";
  bool HasFolderClass(const std::string& alias) override { return classes.count(alias) > 0; }
  // Raises for a class that is not there, so the handler has to ask HasFolderClass first.
  Variant ClassFolder(const std::string& alias) override {
    if (!classes.count(alias)) Raise(5, "colFolders", "no class");
    return Variant(classes[alias]);
  }
  // Knows a single key. Any other raises, so a handler that asks for the wrong one does not pass
  // unnoticed.
  std::string SystemFolderAlias(const std::string& key) override {
    if (key != "Field Changes") Raise(5, "SystemFolderAliases", "no alias");
    return historyAlias;
  }
};

struct WriteHistory : FieldChangeHistory {
  struct Written {
    Variant folder, item, changes, wrapper;
    // The size of the collection at the moment of the write, kept apart because the collection is
    // a shared object that may change afterwards.
    long count;
  };
  std::vector<Written> written;
  bool succeeds = true;
  bool raises = false;
  // Runs inside the write, as events raised by writing the history item do.
  std::function<void()> during;
  // The attempt is recorded first, then the nested events run, and the failure comes last. Failed
  // writes therefore count in written too, and a nested write happens while the outer one is still
  // under way.
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override {
    written.push_back({folder, item, changes, wrapper, GetMember(changes, "Count").ToLong()});
    if (during) during();
    if (raises) Raise(70, "clsFieldChange", "Permission denied");
    return succeeds;
  }
};

struct WriteControlEvents : AssociatedControlEvents {
  // Pairs of the wrapper that was written and the item associated with it.
  std::vector<std::pair<Variant, Variant>> raised;
  void ControlEvents(const Variant& wrapper, const Variant& associated) override {
    raised.emplace_back(wrapper, associated);
  }
};

class WriteEventHandlerTest : public runtime::test::RuntimeTest {
 protected:
  // Both folder classes are present at the start, so a history can be written unless a test takes
  // something away.
  void SetUp() override {
    folders.classes["Contacts"] = contactsFolder;
    folders.classes["Field Changes"] = FakeObject::Make("MAPIFolder");
  }
  static FakePtr Item(const std::string& entryId) {
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("Subject", Variant("Ann"));
    return item;
  }
  // Builds a collection with the keys F0, F1 and so on, one for each pending change. A count of 0
  // gives an empty collection and not Nothing.
  static Variant Pending(long count) {
    auto changes = Collection::Create();
    for (long i = 0; i < count; ++i) changes->Add(Variant(FakeObject::Make("clsFieldChanges")), "F" + std::to_string(i));
    return Variant(std::static_pointer_cast<Object>(changes));
  }
  // A null item makes an unbound wrapper. Associated is Nothing unless a test sets it.
  static FakePtr Wrapper(const FakePtr& item, long pending, const std::string& alias = "Contacts") {
    auto wrapper = FakeWrapper::Make("clsContactItem");
    wrapper->With("GetClassItem", item ? Variant(item) : Variant::Nothing());
    wrapper->With("Alias", Variant(alias)).With("FieldChanges", Pending(pending));
    wrapper->With("Associated", Variant::Nothing());
    return wrapper;
  }
  // Reads the collection the wrapper holds now, which after a successful write is a new one.
  static long PendingOn(const FakePtr& wrapper) { return GetMember(wrapper->Value("FieldChanges"), "Count").ToLong(); }
  // For tests that do not look at the caller's collection: it starts as Nothing and is dropped
  // after the call.
  bool Write(const Variant& wrapper, bool raiseEvents = false) {
    Variant changes = Variant::Nothing();
    return handler.CommonWriteEventHandler(wrapper, changes, raiseEvents);
  }

  FakePtr contactsFolder = FakeObject::Make("MAPIFolder");
  WriteBoxes shown;
  WriteAttributes attributes;
  WriteSwitch logSwitch;
  WriteDefaultTypes defaultTypes;
  WriteFolders folders;
  WriteHistory history;
  WriteControlEvents controlEvents;
  // Built last, from the fakes declared above it. Tests change the fakes' settings between calls,
  // and the same handler follows them.
  WriteEventHandler handler{{attributes, logSwitch, defaultTypes, folders, history, controlEvents, shown, tracer}};
};

TEST_F(WriteEventHandlerTest, AStoredItemsChangesBecomeOneHistoryItemAndTheWrapperStartsAfresh) {
  auto item = Item("EE01");
  auto wrapper = Wrapper(item, 3);
  // Kept before the call, because the wrapper's member points to a different collection
  // afterwards.
  const Variant pending = wrapper->Value("FieldChanges");
  Variant changes = Variant::Nothing();

  EXPECT_TRUE(handler.CommonWriteEventHandler(Variant(wrapper), changes, false));
  ASSERT_EQ(history.written.size(), 1u);
  EXPECT_EQ(history.written[0].folder.AsObject(), contactsFolder) << "the folder of the wrapper's alias";
  EXPECT_EQ(history.written[0].item.AsObject(), item);
  EXPECT_EQ(history.written[0].wrapper.AsObject(), wrapper);
  EXPECT_EQ(history.written[0].changes.AsObject(), pending.AsObject());
  EXPECT_EQ(history.written[0].count, 3);
  EXPECT_EQ(changes.AsObject(), pending.AsObject()) << "the caller's collection is the one written";
  // The wrapper gets a new collection instead of having the old one emptied. The caller still
  // holds the old one, and emptying it would take the three changes away from the caller as well.
  EXPECT_NE(wrapper->Value("FieldChanges").AsObject(), pending.AsObject());
  EXPECT_EQ(PendingOn(wrapper), 0);
  ASSERT_EQ(attributes.applied.size(), 1u);
  EXPECT_EQ(attributes.applied[0].first.AsObject(), wrapper);
  EXPECT_EQ(attributes.applied[0].second, "") << "every attribute of the folder class";
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(WriteEventHandlerTest, ChangesStayPendingWhenNoHistoryCanBeWritten) {
  struct WriteCase {
    const char* what;
    bool switchOn;
    std::string entryId;
    long pending;
    bool historyFolder;
    std::string defaultType;
    bool defaultTypeRaises;
    std::size_t writes;
    long pendingAfter;
  };
  // Each of the first five cases lacks one condition, so nothing is written and the pending count
  // stays as it was. An empty default type blocks the history, but one that raises does not: in
  // that case the two changes are written and the count drops to 0.
  const std::vector<WriteCase> cases = {
      {"logging off", false, "EE01", 3, true, "Contact Item", false, 0, 3},
      {"never stored", true, "", 3, true, "Contact Item", false, 0, 3},
      {"no field-change folder", true, "EE01", 3, false, "Contact Item", false, 0, 3},
      {"no default type", true, "EE01", 3, true, "", false, 0, 3},
      {"nothing pending", true, "EE01", 0, true, "Contact Item", false, 0, 0},
      {"a default type that cannot be told", true, "EE01", 2, true, "", true, 1, 0},
      {"everything there", true, "EE01", 2, true, "Contact Item", false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history.written.clear();
    attributes.applied.clear();
    logSwitch.on = c.switchOn;
    defaultTypes.type = c.defaultType;
    defaultTypes.raises = c.defaultTypeRaises;
    // The folder set is shared by the cases, so the class is put back or erased each time and does
    // not depend on the case before.
    if (c.historyFolder) {
      folders.classes["Field Changes"] = FakeObject::Make("MAPIFolder");
    } else {
      folders.classes.erase("Field Changes");
    }
    auto wrapper = Wrapper(Item(c.entryId), c.pending);
    // The result is True in every case, because having no history to write is no reason to stop
    // the item's save.
    EXPECT_TRUE(Write(Variant(wrapper)));
    EXPECT_EQ(history.written.size(), c.writes);
    EXPECT_EQ(PendingOn(wrapper), c.pendingAfter);
    EXPECT_EQ(attributes.applied.size(), 1u) << "the attributes apply whatever the history does";
    EXPECT_TRUE(shown.prompts.empty());
  }
}

TEST_F(WriteEventHandlerTest, TheHistoryFolderIsTheOneTheSystemAliasesName) {
  // The class named "Field Changes" is gone and the alias points to "Changes", which has no folder
  // yet. The first write must find nothing, and the second works as soon as that class exists.
  folders.historyAlias = "Changes";
  folders.classes.erase("Field Changes");
  auto wrapper = Wrapper(Item("EE01"), 2);
  Write(Variant(wrapper));
  EXPECT_TRUE(history.written.empty()) << "no class under the mapped alias";

  folders.classes["Changes"] = FakeObject::Make("MAPIFolder");
  // The first write left the two changes pending, so the same wrapper can be used again without
  // new ones.
  Write(Variant(wrapper));
  EXPECT_EQ(history.written.size(), 1u);
}

// An answer of False and a raised error have the same effect on the data: the wrapper keeps its
// collection, the save goes on and one box appears. Only the text differs, as the raised error
// brings its own source, number and description.
TEST_F(WriteEventHandlerTest, AHistoryThatFailsKeepsTheChangesAndSaysSo) {
  struct FailCase {
    const char* what;
    bool raises;
    const char* shownText;
  };
  const std::vector<FailCase> cases = {
      {"answers False", false, "could not be written to the history"},
      {"raises", true, "CommonWriteEventHandler - clsFieldChange\n70\tPermission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history.written.clear();
    shown.prompts.clear();
    history.succeeds = false;
    history.raises = c.raises;
    auto wrapper = Wrapper(Item("EE01"), 3);
    const Variant pending = wrapper->Value("FieldChanges");
    EXPECT_TRUE(Write(Variant(wrapper)));
    // It must be the same collection and not merely one with three entries, so changes recorded
    // later join those that are still waiting.
    EXPECT_EQ(wrapper->Value("FieldChanges").AsObject(), pending.AsObject());
    EXPECT_EQ(PendingOn(wrapper), 3);
    ASSERT_EQ(shown.prompts.size(), 1u);
    EXPECT_NE(shown.prompts[0].find(c.shownText), std::string::npos) << shown.prompts[0];

    // The next write takes them again, and once written they are gone.
    history.succeeds = true;
    history.raises = false;
    Write(Variant(wrapper));
    // The failed attempt was recorded as well, so the repeated write is the second entry, again
    // with all 3 changes.
    ASSERT_EQ(history.written.size(), 2u);
    EXPECT_EQ(history.written[1].count, 3);
    EXPECT_EQ(PendingOn(wrapper), 0);
  }
}

// Neither an unbound wrapper, a bare item nor Nothing is something the handler can work on. It
// answers True so that the save goes on, and leaves the caller's collection at Nothing.
TEST_F(WriteEventHandlerTest, AWrapperWithoutItemOrABareItemIsLeftAlone) {
  // Has two pending changes, so it is the missing item alone that keeps the history from being
  // written.
  auto unbound = Wrapper(nullptr, 2);
  auto item = Item("EE01");
  for (const Variant& argument : {Variant(unbound), Variant(item), Variant::Nothing()}) {
    Variant changes = Variant::Nothing();
    EXPECT_TRUE(handler.CommonWriteEventHandler(argument, changes, true));
    EXPECT_TRUE(changes.IsNothing());
  }
  EXPECT_TRUE(attributes.applied.empty());
  EXPECT_TRUE(history.written.empty());
  EXPECT_TRUE(controlEvents.raised.empty());
}

TEST_F(WriteEventHandlerTest, TheCallersCollectionIsMadeWhenItHasNone) {
  // With logging off no history is written, so the collection the caller gets back is a new, empty
  // one and not the wrapper's own, which holds one change.
  logSwitch.on = false;
  auto wrapper = Wrapper(Item("EE01"), 1);
  Variant changes = Variant::Nothing();
  handler.CommonWriteEventHandler(Variant(wrapper), changes, false);
  ASSERT_TRUE(changes.IsObject());
  EXPECT_EQ(GetMember(changes, "Count").ToLong(), 0);

  Variant given = Pending(2);
  handler.CommonWriteEventHandler(Variant(wrapper), given, false);
  EXPECT_EQ(GetMember(given, "Count").ToLong(), 2) << "a collection given stays";
}

// Writing the history can raise the same wrapper's Write again. Without a guard, the pending
// changes, which are still on the wrapper at that point, would be written a second time.
TEST_F(WriteEventHandlerTest, TheSameWrappersWriteFromInsideItsOwnWorkDoesNothing) {
  auto wrapper = Wrapper(Item("EE01"), 2);
  std::vector<bool> inner;
  history.during = [&] {
    // Two writes raised by writing the history: neither may run, the second
    // one included (the first returning early must not end the outer write).
    inner.push_back(Write(Variant(wrapper)));
    inner.push_back(Write(Variant(wrapper)));
  };
  EXPECT_TRUE(Write(Variant(wrapper)));
  // A skipped write answers True as well. False would stand for a cancelled save.
  EXPECT_EQ(inner, (std::vector<bool>{true, true}));
  EXPECT_EQ(history.written.size(), 1u);
  EXPECT_EQ(attributes.applied.size(), 1u);

  // Once the outer write is over, the wrapper's next write runs.
  history.during = nullptr;
  // The first write left an empty collection behind, so a new change is needed to show that the
  // guard has been lifted.
  wrapper->With("FieldChanges", Pending(1));
  Write(Variant(wrapper));
  EXPECT_EQ(history.written.size(), 2u);
  EXPECT_EQ(attributes.applied.size(), 2u);
}

// The guard applies to one wrapper and not to the handler as a whole. A single flag for all would
// lose or delay the second wrapper's change while the first is being written.
TEST_F(WriteEventHandlerTest, AnotherWrappersWriteDuringAWriteKeepsItsHistory) {
  auto first = Wrapper(Item("EE01"), 2);
  auto second = Wrapper(Item("EE02"), 1);
  bool once = false;
  history.during = [&] {
    // Writing the second wrapper's history runs this function again, and the flag keeps that run
    // from starting another write.
    if (once) return;
    once = true;
    Write(Variant(second));
  };
  Write(Variant(first));
  ASSERT_EQ(history.written.size(), 2u);
  EXPECT_EQ(history.written[1].wrapper.AsObject(), second) << "written while the first one was";
  EXPECT_EQ(PendingOn(first), 0);
  EXPECT_EQ(PendingOn(second), 0);
}

// The associated item is told only when the caller asks for events. The wrapper has no pending
// changes, so this does not depend on a history being written.
TEST_F(WriteEventHandlerTest, AnAssociationItemPassesTheChangeToItsAssociatedItem) {
  auto associated = Item("AA01");
  auto wrapper = Wrapper(Item("EE01"), 0);
  wrapper->With("Associated", Variant(associated));
  Write(Variant(wrapper), false);
  EXPECT_TRUE(controlEvents.raised.empty());
  Write(Variant(wrapper), true);
  ASSERT_EQ(controlEvents.raised.size(), 1u);
  EXPECT_EQ(controlEvents.raised[0].first.AsObject(), wrapper);
  EXPECT_EQ(controlEvents.raised[0].second.AsObject(), associated);
}

TEST_F(WriteEventHandlerTest, FailingNeighboursNeverCancelTheWrite) {
  // Raises on every call, to show that a failure in setting attributes does not keep the handler
  // from its later steps.
  struct RaisingAttributes : FieldAttributes {
    void SetFieldAttributes(const Variant&, const std::string&) override { Raise(91, "ClientObject", "not built"); }
  } raisingAttributes;
  struct RaisingEvents : AssociatedControlEvents {
    void ControlEvents(const Variant&, const Variant&) override { Raise(91, "modEvents", "not built"); }
  } raisingEvents;
  // Takes over the fixture's other fakes, so the history and the boxes can be checked in the usual
  // places.
  WriteEventHandler failing{
      {raisingAttributes, logSwitch, defaultTypes, folders, history, raisingEvents, shown, tracer}};
  auto wrapper = Wrapper(Item("EE01"), 2);
  Variant changes = Variant::Nothing();
  EXPECT_TRUE(failing.CommonWriteEventHandler(Variant(wrapper), changes, true));
  EXPECT_EQ(history.written.size(), 1u) << "the history is written past the failed attributes";
  // Unlike a history that fails, failed attributes are passed over without a box.
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(WriteEventHandlerTest, TheSaveHandlersRetryRunsTheSameWrite) {
  auto wrapper = Wrapper(Item("EE01"), 2);
  Variant itemClass(wrapper);
  Variant changes = Variant::Nothing();
  bool raiseEvents = false;
  // The call goes through the interface the save handler uses. Its form takes one argument more,
  // and it has to lead to the same work as the direct call.
  SaveRetryWriter& retry = handler;
  EXPECT_TRUE(retry.CommonWriteEventHandler(itemClass, Variant::Nothing(), changes, raiseEvents));
  ASSERT_EQ(history.written.size(), 1u);
  EXPECT_EQ(GetMember(changes, "Count").ToLong(), 2) << "the caller's collection is the one written";
  EXPECT_EQ(PendingOn(wrapper), 0);

  // The retry may also be handed an item with no wrapper around it. It answers True and adds
  // nothing to the history.
  Variant item(Item("EE02"));
  EXPECT_TRUE(retry.CommonWriteEventHandler(item, Variant::Nothing(), changes, raiseEvents)) << "a bare item";
  EXPECT_EQ(history.written.size(), 1u);
}

}  // namespace
}  // namespace qv::inspectors
