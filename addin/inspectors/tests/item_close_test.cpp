// Closing an item: its pending changes, its entry, its wrapper, the active
// window and its one-off form.
#include "addin/inspectors/item_close.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Keeps the text of each prompt in place of a dialog and answers 1 every time, so a test can tell
// a quiet close (empty list) from one that reported an error.
struct CloseBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Reads the search key straight from the fake item, so the SearchKey a test gives to Item() is the
// one the close gets from here. SafeItem hands back Nothing and leaves its bool as it was.
struct CloseKeys : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").ToString(); }
};

// On by default, so a wrapper with pending changes gets them written unless a test turns this off.
struct CloseSwitch : FieldChangeSwitch {
  bool on = true;
  bool LogFieldChanges() override { return on; }
};

// clsGeneral's active window; the first `failingSets` assignments raise.
struct CloseActiveWindow : ActiveWindowRecord {
  Variant window = Variant::Nothing();
  // Counts down by one per failed assignment: with 1, the first SetActiveInspector raises error 91
  // and the second succeeds. The raise comes before the store, so a failed call leaves `window` as
  // it was.
  int failingSets = 0;
  Variant ActiveInspector() override { return window; }
  void SetActiveInspector(const Variant& inspector) override {
    if (failingSets > 0) {
      --failingSets;
      Raise(91, "clsGeneral", "Object variable not set");
    }
    window = inspector;
  }
};

// Resolves every item to the same folder class, whose Folder is set in SetUp; that is why a
// recorded write can be compared with contactsFolder.
struct CloseFolderClasses : ItemFolderClasses {
  runtime::test::FakeFolderClassPtr contacts = runtime::test::FakeFolderClass::Make();
  Variant FolderClassByItem(const Variant&) override { return Variant(contacts); }
};

struct CloseHistory : FieldChangeHistory {
  struct Written {
    Variant folder, item, changes, wrapper;
  };
  std::vector<Written> written;
  bool succeeds = true;
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override {
    // Recorded before the result is returned, so an attempt that reports failure still counts in
    // `written`.
    written.push_back({folder, item, changes, wrapper});
    return succeeds;
  }
};

// Notes the message class of the item passed in, which shows both how often a form was removed and
// for which item.
struct CloseForms : MessageForms {
  std::vector<std::string> stripped;
  void RemoveMessageForm(const Variant& item) override { stripped.push_back(GetMember(item, "MessageClass").ToString()); }
};

class ItemCloseTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    folderClasses.contacts->With("Folder", Variant(contactsFolder));
    SetOpenWindows({});
  }
  // The client's open item windows.
  void SetOpenWindows(const std::vector<Variant>& windows) {
    // Replaces the whole list, so a test calls this again with every window it wants open; SetUp
    // starts from none.
    application->With("Inspectors", Variant(MakeList("Inspectors", windows)));
    objects.Application = Variant(application);
  }
  // An empty entryId stands for an item not saved yet, which has only its search key. The default
  // message class is a custom one whose form is left alone, so form removal shows up only in tests
  // that pass another class.
  static FakePtr Item(const std::string& entryId, const std::string& searchKey,
                      const std::string& messageClass = "IPM.Contact.Customer") {
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("SearchKey", Variant(searchKey));
    item->With("MessageClass", Variant(messageClass)).With("Subject", Variant("Ann"));
    return item;
  }
  static FakePtr Window(const FakePtr& item) {
    auto window = FakeObject::Make("Inspector");
    window->With("CurrentItem", Variant(item));
    // The item reaches its window without keeping it, as no cycle of fakes may.
    std::weak_ptr<FakeObject> weak = window;
    // Once nothing else holds the window, lock() yields null and GetInspector returns a Variant
    // made from that null pointer. A test that needs the window must therefore keep it, in a
    // local, in active.window or in the open list.
    item->WithGetter("GetInspector", [weak](Args&) { return Variant(std::static_pointer_cast<Object>(weak.lock())); });
    return window;
  }
  // A wrapper of the item with pending changes, counting its ShutDown.
  static FakePtr Wrapper(const FakePtr& item, long pendingChanges = 0) {
    auto wrapper = FakeWrapper::Make("clsContactItem");
    auto changes = Collection::Create();
    // The keys run F0, F1 and so on, so they stay distinct; with pendingChanges at 0 the
    // collection exists but is empty.
    for (long i = 0; i < pendingChanges; ++i) changes->Add(Variant(FakeObject::Make("clsFieldChanges")), std::string("F").append(std::to_string(i)));
    // ItemID is read from the item once, here. A test that changes EntryID later has to set ItemID
    // as well.
    wrapper->With("GetClassItem", Variant(item)).With("ItemID", GetMember(Variant(item), "EntryID"));
    wrapper->With("FieldChanges", Variant(std::static_pointer_cast<Object>(changes)));
    wrapper->With("Associated", Variant::Nothing()).With("ShutDowns", Variant(0));
    // The getter is stored inside the wrapper, so capturing the shared pointer would make the
    // wrapper own itself and never be freed. The raw pointer is good for as long as the wrapper
    // that holds the getter.
    auto* raw = wrapper.get();
    wrapper->WithGetter("ShutDown", [raw](Args&) {
      raw->With("ShutDowns", Variant(raw->Value("ShutDowns").ToLong() + 1));
      return Variant();
    });
    return wrapper;
  }
  static long ShutDowns(const FakePtr& wrapper) { return wrapper->Value("ShutDowns").ToLong(); }
  // Leaves the remaining arguments of CloseItem at their defaults. Open() returns a reference to
  // the session's own collection, so tests inspect the very entries the close removes.
  void Close(const Variant& argument) { closer.CloseItem(argument, Open()); }
  Collection& Open() { return inspectors.OpenWrappers(); }

  FakePtr application = FakeObject::Make("Application");
  FakePtr contactsFolder = FakeObject::Make("MAPIFolder");
  CloseBoxes shown;
  CloseKeys keys;
  CloseSwitch logSwitch;
  CloseActiveWindow active;
  CloseFolderClasses folderClasses;
  CloseHistory history;
  CloseForms forms;
  InspectorSession inspectors;
  // Declared last because its initializer names the members above: members are built in
  // declaration order and destroyed in reverse, so these are ready before the closer and outlive
  // it.
  ItemClose closer{{inspectors, keys, objects, logSwitch, active, folderClasses, history, forms, shown, tracer}};
};

TEST_F(ItemCloseTest, ASavedNewItemIsFoundUnderItsSearchKeyAndItsWrapperEnds) {
  auto item = Item("", "SK01");
  auto wrapper = Wrapper(item, 2);
  auto other = Wrapper(Item("BB02", "SK02"));
  Open().Add(Variant(other), std::string("BB02"));
  Open().Add(Variant(wrapper), std::string("SK01"));
  // The entry was filed under SK01 while EntryID was still empty. From here the item and wrapper
  // both say EE01, a key the collection lacks, so only the search key leads to the entry.
  item->With("EntryID", Variant("EE01"));  // the first save
  wrapper->With("ItemID", Variant("EE01"));

  Close(Variant(wrapper));
  EXPECT_FALSE(Open().Contains("SK01"));
  EXPECT_TRUE(Open().Contains("BB02"));
  EXPECT_EQ(ShutDowns(wrapper), 1) << "the wrapper whose entry goes is ended";
  EXPECT_EQ(ShutDowns(other), 0);
  ASSERT_EQ(history.written.size(), 1u);
  EXPECT_EQ(history.written[0].folder.AsObject(), contactsFolder);
  EXPECT_EQ(history.written[0].item.AsObject(), item);
  EXPECT_EQ(history.written[0].wrapper.AsObject(), wrapper);
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(ItemCloseTest, PendingChangesAreWrittenOnlyWhenTheyCan) {
  struct PendingCase {
    const char* what;
    bool switchOn;
    long pending;
    std::string entryId;
    std::size_t writes;
  };
  // The first row meets all three conditions for a write: switch on, changes pending, an EntryID
  // present. Each later row breaks exactly one of them.
  const std::vector<PendingCase> cases = {
      {"switch on, stored item", true, 3, "EE01", 1},
      {"switch off", false, 3, "EE01", 0},
      {"nothing pending", true, 0, "EE01", 0},
      {"never stored", true, 3, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history.written.clear();
    logSwitch.on = c.switchOn;
    auto item = Item(c.entryId, "SK01");
    auto wrapper = Wrapper(item, c.pending);
    Open().Add(Variant(wrapper), c.entryId.empty() ? std::string("SK01") : c.entryId);
    Close(Variant(wrapper));
    EXPECT_EQ(history.written.size(), c.writes);
    // The entry goes whether or not anything was written. The next row also relies on this, since
    // it files a new wrapper in the same collection, often under the same key.
    EXPECT_EQ(Open().Count(), 0);
  }
}

TEST_F(ItemCloseTest, AHistoryThatFailsLeavesThePendingChanges) {
  history.succeeds = false;
  auto wrapper = Wrapper(Item("EE01", "SK01"), 2);
  Open().Add(Variant(wrapper), std::string("EE01"));
  Close(Variant(wrapper));
  ASSERT_EQ(history.written.size(), 1u);
  // The write was tried once and reported failure, so both changes must still be in the wrapper;
  // clearing them regardless of the result would lose them.
  EXPECT_EQ(GetMember(wrapper->Value("FieldChanges"), "Count").ToLong(), 2);
}

TEST_F(ItemCloseTest, AnOutlookItemClosesItsWrapperAndForgetsItsWindow) {
  auto item = Item("EE01", "SK01");
  auto wrapper = Wrapper(item, 2);
  Open().Add(Variant(wrapper), std::string("EE01"));
  active.window = Variant(Window(item));

  // Passing the item instead of the wrapper still ends the wrapper, which is reached through its
  // entry under EE01. Its two pending changes are not written on this path.
  Close(Variant(item));
  EXPECT_TRUE(history.written.empty()) << "an item has no pending changes";
  EXPECT_TRUE(active.window.IsNothing());
  EXPECT_EQ(Open().Count(), 0);
  EXPECT_EQ(ShutDowns(wrapper), 1);
}

TEST_F(ItemCloseTest, TheAssociatedItemsWindowBecomesTheActiveOne) {
  auto company = Item("CO01", "SKC");
  auto companyWindow = Window(company);
  auto contact = Item("EE01", "SK01");
  auto wrapper = Wrapper(contact);
  wrapper->With("Associated", Variant(company));
  Open().Add(Variant(wrapper), std::string("EE01"));
  active.window = Variant(Window(contact));
  // An unrelated window stands first in the list, so simply taking the first open window would
  // fail the test; the match has to be on the associated item.
  SetOpenWindows({Variant(Window(Item("XX09", "SKX"))), Variant(companyWindow)});

  Close(Variant(wrapper));
  EXPECT_EQ(active.window.AsObject(), companyWindow);
}

// The active window belongs to OT01 while EE01 is closed, so the close must compare items before
// it touches the active window.
TEST_F(ItemCloseTest, AnotherItemsActiveWindowStays) {
  auto other = Item("OT01", "SKO");
  auto otherWindow = Window(other);
  active.window = Variant(otherWindow);
  SetOpenWindows({Variant(otherWindow)});
  auto wrapper = Wrapper(Item("EE01", "SK01"));
  Open().Add(Variant(wrapper), std::string("EE01"));
  Close(Variant(wrapper));
  EXPECT_EQ(active.window.AsObject(), otherWindow);
  EXPECT_EQ(Open().Count(), 0);
}

TEST_F(ItemCloseTest, AFailureIsShownAndTheLastWindowStillLeavesNoneActive) {
  auto item = Item("EE01", "SK01");
  auto wrapper = Wrapper(item);
  Open().Add(Variant(wrapper), std::string("EE01"));
  active.window = Variant(Window(item));
  // The first assignment raises and is reported; the window can end up as Nothing only through a
  // second assignment, made after the failure.
  active.failingSets = 1;

  Close(Variant(wrapper));
  ASSERT_EQ(shown.prompts.size(), 1u);
  // The prompt holds the procedure and the error's source, then on a new line the error number, a
  // tab and the description.
  EXPECT_EQ(shown.prompts[0], "CloseItem - clsGeneral\n91\tObject variable not set");
  EXPECT_TRUE(active.window.IsNothing()) << "no window is open";
  EXPECT_EQ(Open().Count(), 0) << "the entry goes all the same";
  EXPECT_EQ(ShutDowns(wrapper), 1);
}

TEST_F(ItemCloseTest, AWrapperClassWithoutShutDownIsNotAskedAndItsEntryGoes) {
  auto item = Item("EE03", "SK03");
  // This fake is given no ShutDown, FieldChanges or Associated member. The empty prompt list below
  // shows that the close gets by without them.
  auto meeting = FakeWrapper::Make("clsMeetingItem");
  meeting->With("GetClassItem", Variant(item)).With("ItemID", Variant("EE03")).With("Alias", Variant(""));
  Open().Add(Variant(meeting), std::string("EE03"));
  active.window = Variant(Window(item));

  Close(Variant(meeting));
  EXPECT_TRUE(shown.prompts.empty()) << "a class without ShutDown takes no part in it";
  EXPECT_EQ(Open().Count(), 0);
  EXPECT_TRUE(active.window.IsNothing());
}

TEST_F(ItemCloseTest, AWrapperUnderAnotherKeyIsFoundByItself) {
  auto unbound = FakeWrapper::Make("clsContactItem");
  // With no item and an empty ItemID there is no key to look up, so the entry can be found only by
  // comparing the wrapper object itself.
  unbound->With("GetClassItem", Variant::Nothing()).With("ItemID", Variant(""));
  unbound->With("ShutDowns", Variant(0));
  auto* raw = unbound.get();
  unbound->WithGetter("ShutDown", [raw](Args&) {
    raw->With("ShutDowns", Variant(raw->Value("ShutDowns").ToLong() + 1));
    return Variant();
  });
  // This wrapper's ids are empty too, so a search that matched empty ids would remove the wrong
  // entry.
  auto kept = Wrapper(Item("", ""));
  Open().Add(Variant(kept), std::string("0"));
  Open().Add(Variant(unbound), std::string("1"));

  Close(Variant(unbound));
  ASSERT_EQ(Open().Count(), 1);
  // The number 1 is a position counted from one, not the string key "1": the entry left over was
  // filed under "0".
  EXPECT_EQ(Open().Item(Variant(1)).AsObject(), kept) << "an entry of another unsaved item stays";
  EXPECT_EQ(ShutDowns(unbound), 1);
  EXPECT_EQ(ShutDowns(kept), 0);
}

TEST_F(ItemCloseTest, AnEntryNotFoundLeavesTheCollectionAlone) {
  auto registered = Wrapper(Item("BB02", "SK02"));
  Open().Add(Variant(registered), std::string("BB02"));
  // Never added to the collection. ShutDown goes with the removal of an entry, so this wrapper is
  // not ended, while the history write and the form removal do not depend on an entry.
  auto loose = Wrapper(Item("EE01", "SK01", "IPM.Post"), 1);
  Close(Variant(loose));
  EXPECT_EQ(Open().Count(), 1);
  EXPECT_EQ(ShutDowns(loose), 0);
  EXPECT_EQ(history.written.size(), 1u) << "the changes are written all the same";
  EXPECT_EQ(forms.stripped, std::vector<std::string>{"IPM.Post"}) << "and the form removed";
}

TEST_F(ItemCloseTest, OneOffFormsOfStandardClassesAreRemoved) {
  struct FormCase {
    std::string messageClass;
    bool stripped;
  };
  // Belonging to the standard classes is not enough: IPM.Note keeps its form, as do a custom
  // subclass, the bare IPM and an empty class.
  const std::vector<FormCase> cases = {
      {"IPM.Contact", true},   {"IPM.Post", true},  {"IPM.Note", false},
      {"IPM.Contact.Customer", false}, {"IPM", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messageClass);
    forms.stripped.clear();
    auto wrapper = Wrapper(Item("EE01", "SK01", c.messageClass));
    Open().Add(Variant(wrapper), std::string("EE01"));
    Close(Variant(wrapper));
    EXPECT_EQ(forms.stripped.size(), c.stripped ? 1u : 0u);
  }
  forms.stripped.clear();
  auto wrapper = Wrapper(Item("EE01", "SK01", "IPM.Contact"));
  // The same class lost its form in the table above under the default arguments; with both
  // trailing arguments false it stays.
  closer.CloseItem(Variant(wrapper), Open(), false, false);
  EXPECT_TRUE(forms.stripped.empty()) << "only when asked";
}

TEST_F(ItemCloseTest, OneCloseReachingItTwiceOrThriceChangesNothingMore) {
  // The calls one close of a window makes, in the orders they come in.
  struct RepeatCase {
    const char* what;
    std::vector<bool> byWrapper;  // each call: the wrapper (true) or its item
  };
  const std::vector<RepeatCase> cases = {
      {"the wrapper three times", {true, true, true}},
      {"the wrapper, its item, the wrapper", {true, false, true}},
      {"the item, the wrapper, the item", {false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history.written.clear();
    forms.stripped.clear();
    auto item = Item("EE01", "SK01", "IPM.Contact");
    auto wrapper = Wrapper(item, 2);
    auto other = Wrapper(Item("BB02", "SK02"));
    Open().Add(Variant(other), std::string("BB02"));
    Open().Add(Variant(wrapper), std::string("EE01"));
    for (std::size_t call = 0; call < c.byWrapper.size(); ++call) {
      SCOPED_TRACE(call + 1);
      Close(c.byWrapper[call] ? Variant(wrapper) : Variant(item));
      // The first call decides. When the item comes first, its close ends the wrapper without
      // writing, and the wrapper's own call afterwards no longer writes either, so the count stays
      // 0 for that row.
      EXPECT_EQ(history.written.size(), c.byWrapper[0] ? 1u : 0u) << "the pending changes are written once";
      EXPECT_EQ(ShutDowns(wrapper), 1);
      EXPECT_EQ(forms.stripped.size(), 1u);
      ASSERT_EQ(Open().Count(), 1) << "the entry is removed once";
      EXPECT_TRUE(Open().Contains("BB02"));
    }
    // Clears the other wrapper's entry so that the next row can file a new one under BB02.
    Open().Remove(Variant(std::string("BB02")));
  }
}

TEST_F(ItemCloseTest, ALateCallForAClosedWrapperLeavesTheItemsNewWindowAlone) {
  auto item = Item("EE01", "SK01");
  auto first = Wrapper(item, 1);
  Open().Add(Variant(first), std::string("EE01"));
  Close(Variant(first));
  auto second = Wrapper(item, 1);
  Open().Add(Variant(second), std::string("EE01"));

  // The entry under EE01 now holds the second wrapper, although both share one item. Removing by
  // key alone would end the new window's wrapper, so the entry has to be checked against the
  // wrapper passed in.
  Close(Variant(first));
  EXPECT_TRUE(Open().Contains("EE01"));
  EXPECT_EQ(ShutDowns(second), 0);
  EXPECT_EQ(history.written.size(), 1u);

  Close(Variant(second));
  EXPECT_FALSE(Open().Contains("EE01"));
  EXPECT_EQ(ShutDowns(second), 1);
  EXPECT_EQ(history.written.size(), 2u) << "the new window's changes are its own";
}

// Having been closed once must not mark a wrapper for good. Adding it again makes the next close
// do the full work, so ShutDown and the history write each reach 2, whereas a repeated call
// without a new entry adds nothing.
TEST_F(ItemCloseTest, AWrapperRegisteredAgainClosesAgain) {
  auto item = Item("EE01", "SK01");
  auto wrapper = Wrapper(item, 1);
  Open().Add(Variant(wrapper), std::string("EE01"));
  Close(Variant(wrapper));
  Open().Add(Variant(wrapper), std::string("EE01"));  // shown anew in its window
  Close(Variant(wrapper));
  EXPECT_EQ(Open().Count(), 0);
  EXPECT_EQ(ShutDowns(wrapper), 2);
  EXPECT_EQ(history.written.size(), 2u);
}

}  // namespace
}  // namespace qv::inspectors
