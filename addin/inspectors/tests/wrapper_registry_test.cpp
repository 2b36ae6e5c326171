// Registering item wrappers and reaching them through their items.
#include "addin/inspectors/wrapper_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/window_registry.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// The boxes shown, written down.
struct RegistryBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  // Keeps the prompt and answers 1, so tests can also check that a duplicate or a generated key
  // causes no box.
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

struct RegistryKeys : runtime::ItemIdentity {
  // Gives no item, so whatever the registry finds in these tests comes from the item it was
  // handed. The search key is read straight from the fake item.
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").ToString(); }
};

class WrapperRegistryTest : public runtime::test::RuntimeTest {
 protected:
  // Each item has a search key of its own unless the test gives one.
  static FakePtr Item(const std::string& entryId, std::string searchKey = {}) {
    // The default is derived from the entry ID, for example "SK-EE01". Two items made with an
    // empty entry ID would share "SK-", so tests that look up an unsaved item pass a key of their
    // own.
    if (searchKey.empty()) searchKey = "SK-" + entryId;
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("SearchKey", Variant(searchKey));
    return item;
  }
  // A wrapper bound to the item (unbound for Nothing), counting its ShutDown.
  static FakePtr Wrapper(const Variant& item) {
    auto wrapper = FakeWrapper::Make("clsContactItem");
    // ItemChanged starts as true, so that clearing it can be seen.
    wrapper->With("GetClassItem", item).With("ItemChanged", Variant(true)).With("EventManager", Variant(""));
    // The getter is stored inside the wrapper itself. Capturing the shared pointer there would
    // make the wrapper own itself and never be freed, so a plain pointer is captured.
    auto* raw = wrapper.get();
    wrapper->WithGetter("ShutDown", [raw](Args&) {
      raw->With("ShutDowns", Variant(raw->Value("ShutDowns").IsEmpty() ? 1 : raw->Value("ShutDowns").ToLong() + 1));
      return Variant();
    });
    return wrapper;
  }
  // A wrapper that was not shut down has no count yet, and the Empty value read for it is taken as
  // 0.
  static int ShutDowns(const FakePtr& wrapper) {
    Variant n = wrapper->Value("ShutDowns");
    return n.IsEmpty() ? 0 : n.ToLong();
  }
  // An empty key leaves the choice of key to the registry. The result is the key used, or an empty
  // string when the entry could not be added.
  std::string Add(const Variant& entry, const std::string& key = {}) {
    return registry.AddItemToInspectorCollection(Open(), entry, key);
  }
  Collection& Open() { return inspectors.OpenWrappers(); }

  RegistryBoxes shown;
  RegistryKeys keys;
  InspectorSession inspectors;
  // Works on the collection held by inspectors, the same one that Open returns, so tests can
  // prepare and inspect entries without going through the registry.
  OpenWrapperRegistry registry{inspectors, keys, objects, shown, tracer};
};

TEST_F(WrapperRegistryTest, KeysMadeForAnEmptyKey) {
  struct KeyCase {
    const char* what;
    int entriesBefore;
    // A function and not a value, so each entry is built when its case runs.
    std::function<Variant()> entry;
    std::string given;
    std::string key;
  };
  // An appointment is registered without a wrapper, so its key comes from its own EntryID and not
  // from a GetClassItem.
  auto appointment = FakeObject::Make("AppointmentItem");
  appointment->With("EntryID", Variant("AP01"));
  // An entry ID is used where there is one. Without it, for an unbound wrapper or an unsaved item,
  // the key is the number of entries before the add: "0" in an empty collection, "2" after two. A
  // key given by the caller wins over the entry ID.
  const std::vector<KeyCase> cases = {
      {"unbound wrapper, empty collection", 0, [] { return Variant(Wrapper(Variant::Nothing())); }, "", "0"},
      {"unbound wrapper after two entries", 2, [] { return Variant(Wrapper(Variant::Nothing())); }, "", "2"},
      {"wrapper of a stored item", 1, [] { return Variant(Wrapper(Variant(Item("EE01")))); }, "", "EE01"},
      {"wrapper of a new item", 1, [] { return Variant(Wrapper(Variant(Item("")))); }, "", "1"},
      {"appointment item itself", 0, [appointment] { return Variant(appointment); }, "", "AP01"},
      {"given key kept", 0, [] { return Variant(Wrapper(Variant(Item("EE01")))); }, "SK99", "SK99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open().Clear();
    // The filler keys X0 and X1 raise the count without taking any of the numbers the registry may
    // generate.
    for (int i = 0; i < c.entriesBefore; ++i) Open().Add(Variant(Wrapper(Variant::Nothing())), std::string("X").append(std::to_string(i)));
    Variant entry = c.entry();
    EXPECT_EQ(Add(entry, c.given), c.key);
    ASSERT_TRUE(Open().Contains(c.key));
    EXPECT_EQ(Open().Item(Variant(c.key)).AsObject(), entry.AsObject());
  }
  EXPECT_TRUE(shown.prompts.empty());
}

// The count alone is not a unique key once entries have been removed. Here one entry is left and
// holds "1", so the count would give "1" again; the registry must go on to "2" and leave the held
// wrapper in place and running.
TEST_F(WrapperRegistryTest, AGeneratedKeyNeverDisplacesAnotherEntry) {
  auto held = Wrapper(Variant::Nothing());
  Open().Add(Variant(held), std::string("1"));
  Open().Add(Variant(Wrapper(Variant::Nothing())), std::string("Z"));  // count is 2 now
  Open().Remove(Variant(std::string("Z")));                           // count 1, "1" taken
  auto capture = Wrapper(Variant::Nothing());
  EXPECT_EQ(Add(Variant(capture)), "2");
  EXPECT_EQ(Open().Item(Variant(std::string("1"))).AsObject(), held);
  EXPECT_EQ(ShutDowns(held), 0);
}

// Two wrappers of the same stored item get the same key, AA01. The new one takes the place of the
// earlier, which is shut down once, while the count stays at 2 and the other entry is not touched.
TEST_F(WrapperRegistryTest, ADuplicateKeyRegistersTheNewWrapperInPlaceOfTheEarlier) {
  auto first = Wrapper(Variant(Item("AA01")));
  auto other = Wrapper(Variant(Item("BB02")));
  Add(Variant(first));
  Add(Variant(other));
  auto again = Wrapper(Variant(Item("AA01")));
  EXPECT_EQ(Add(Variant(again)), "AA01");

  ASSERT_EQ(Open().Count(), 2);
  // A numeric index is a position counted from 1, while a string is looked up as a key.
  EXPECT_EQ(Open().Item(Variant(1)).AsObject(), again) << "the earlier one's position";
  EXPECT_EQ(Open().Item(Variant(std::string("aa01"))).AsObject(), again) << "keys compare without case";
  EXPECT_EQ(ShutDowns(first), 1);
  EXPECT_EQ(ShutDowns(other), 0);
  EXPECT_TRUE(shown.prompts.empty()) << "no message for a duplicate";

  // The registry has to compare the objects before it replaces an entry. Otherwise adding a
  // wrapper again would shut down the very wrapper being registered.
  EXPECT_EQ(Add(Variant(again)), "AA01") << "the same wrapper twice changes nothing";
  EXPECT_EQ(ShutDowns(again), 0);
  EXPECT_EQ(Open().Count(), 2);
}

TEST_F(WrapperRegistryTest, AWrapperThatCannotBeReadIsReportedAndNotAdded) {
  // Reading the missing member raises while the key is being made, before anything is added, so
  // the collection stays empty and the failure shows up as a box and an empty key.
  auto broken = FakeWrapper::Make("clsMailItem");  // no GetClassItem
  EXPECT_EQ(Add(Variant(broken)), "");
  EXPECT_EQ(Open().Count(), 0);
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0].rfind("AddItemToInspectorCollection - ", 0), 0u) << shown.prompts[0];
}

// The entry keeps the key SK01 it was registered under, although the item has the EntryID EE01
// after its save. A lookup by entry ID alone therefore misses it, and the lookup that also tries
// the search key finds it.
TEST_F(WrapperRegistryTest, ANewItemStaysFoundAfterItsFirstSave) {
  auto item = Item("", "SK01");
  auto wrapper = Wrapper(Variant(item));
  Add(Variant(wrapper), "SK01");
  item->With("EntryID", Variant("EE01"));  // saved: its EntryID is known now

  bool anyKey = false;
  EXPECT_EQ(registry.GetItemClassFromItem(Variant(item), anyKey).AsObject(), wrapper);
  bool entryIdOnly = true;
  EXPECT_TRUE(registry.GetItemClassFromItem(Variant(item), entryIdOnly).IsNothing());

  // The entry is still under SK01, but its wrapper no longer leads to an item. The lookup has to
  // check this and must not return the wrapper just because the key matches.
  wrapper->With("GetClassItem", Variant::Nothing());  // its item has closed
  EXPECT_TRUE(registry.GetItemClassFromItem(Variant(item), anyKey).IsNothing());
  EXPECT_FALSE(Open().Contains("SK01")) << "the stale entry goes on the first lookup";
}

// The item has no EntryID and the wrapper sits under a search key, so the key cannot be worked out
// from the entry ID. The entry is found by the wrapper object itself, and a second removal reports
// False.
TEST_F(WrapperRegistryTest, RemovingAWrapperFindsItUnderAnyKey) {
  auto item = Item("", "SK01");
  auto wrapper = Wrapper(Variant(item));
  auto other = Wrapper(Variant(Item("BB02")));
  Add(Variant(other));
  Add(Variant(wrapper), "SK01");
  EXPECT_TRUE(inspectors.RemoveEntryOf(Variant(wrapper)));
  EXPECT_FALSE(Open().Contains("SK01"));
  EXPECT_TRUE(Open().Contains("BB02"));
  EXPECT_FALSE(inspectors.RemoveEntryOf(Variant(wrapper)));
}

TEST_F(WrapperRegistryTest, ClearItemChangedByWrapperOrByItem) {
  auto item = Item("AA01");
  auto wrapper = Wrapper(Variant(item));
  Add(Variant(wrapper));
  registry.ClearItemChanged(Variant(item));
  EXPECT_EQ(wrapper->Value("ItemChanged").ToBool(), false);

  // A wrapper passed directly is cleared without a lookup, so it need not be registered.
  auto loose = Wrapper(Variant(Item("ZZ09")));  // not registered
  registry.ClearItemChanged(Variant(loose));
  EXPECT_EQ(loose->Value("ItemChanged").ToBool(), false);

  // Clearing must not create the flag on a wrapper that lacks it, nor raise because it is missing.
  auto plain = FakeWrapper::Make("clsPostItem");  // no ItemChanged member
  registry.ClearItemChanged(Variant(plain));
  EXPECT_FALSE(plain->Has("ItemChanged"));
  registry.ClearItemChanged(Variant(Item("NOPE")));  // no wrapper: nothing happens
}

TEST_F(WrapperRegistryTest, SetItemEventManagerKeepsAModeUnlessForced) {
  struct ModeCase {
    std::string current;
    bool force;
    std::string after;
  };
  // The result is the mode from before the call, also when that mode is kept. With "Send" unforced
  // both the result and the mode afterwards are "Send"; forced, the result is still "Send" but the
  // mode becomes "no propertychange".
  const std::vector<ModeCase> cases = {
      {"", false, "no propertychange"},
      {"Send", false, "Send"},
      {"Send", true, "no propertychange"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current + (c.force ? " forced" : ""));
    Open().Clear();
    auto item = Item("AA01");
    auto wrapper = Wrapper(Variant(item));
    wrapper->With("EventManager", Variant(c.current));
    Add(Variant(wrapper));
    EXPECT_EQ(registry.SetItemEventManager(Variant(item), "no propertychange", c.force), c.current);
    EXPECT_EQ(wrapper->Value("EventManager").ToString(), c.after);
  }
  // An item without a wrapper and Nothing both answer an empty string, the same as a wrapper whose
  // mode was empty.
  EXPECT_EQ(registry.SetItemEventManager(Variant(Item("NOPE")), "x", true), "");
  EXPECT_EQ(registry.SetItemEventManager(Variant::Nothing(), "x", true), "");
}

TEST_F(WrapperRegistryTest, AnEventModeThatFailsReachesTheCaller) {
  auto item = Item("AA01");
  auto wrapper = Wrapper(Variant(item));
  // The getter is replaced so that reading the mode raises. The caller receives this error, in
  // contrast to a failed add, which the registry reports in a box.
  wrapper->WithGetter("EventManager", [](Args&) -> Variant { Raise(91, "clsContactItem", "gone"); });
  Add(Variant(wrapper));
  EXPECT_THROW(registry.SetItemEventManager(Variant(item), "x", false), AutomationError);
}

// An item open in a window with the caption, shown or hidden.
class VisibleInspectorsTest : public WrapperRegistryTest {
 protected:
  // Starts with a client version that has Word-mail windows; the test lowers it later to see the
  // other branch.
  void SetUp() override {
    application->With("Version", Variant("11.0.0.8010"));
    objects.Application = Variant(application);
  }
  // Registers a wrapper whose item leads to an inspector with this caption. A matching top-level
  // window is made only for a non-empty caption, and it is hidden when shown is false, so the
  // three ways of having no visible window can be told apart.
  FakePtr OpenIn(const std::string& entryId, const std::string& caption, bool shown, bool wordMail = false) {
    auto inspector = FakeObject::Make("Inspector");
    inspector->With("Caption", Variant(caption)).With("IsWordMail", Variant(wordMail));
    if (!caption.empty()) win::CurrentWindows().Create("rctrl_renwnd32", caption, shown);
    auto item = Item(entryId);
    item->With("GetInspector", Variant(inspector));
    auto wrapper = Wrapper(Variant(item));
    Add(Variant(wrapper));
    return wrapper;
  }
  // Lists the entry IDs in the collection's order, read through each wrapper's item. It expects
  // every entry left to be bound to an item.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : Open().Items()) {
      keys.push_back(GetMember(GetMember(entry, "GetClassItem"), "EntryID").ToString());
    }
    return keys;
  }
  FakePtr application = FakeObject::Make("Application");
};

// A1, B2 and F6 have visible windows and stay. C3's window is hidden, E5's item raises and the
// last wrapper has no item, so these three go. D4 has no window to find but stays as Word mail. F6
// comes after the dropped entries, which shows that neither a removal nor an error ends the pass
// early.
TEST_F(VisibleInspectorsTest, EntriesWhoseWindowIsGoneAreDropped) {
  OpenIn("A1", "Ann - Contact", true);
  OpenIn("B2", "Bob - Contact", true);
  auto closed = OpenIn("C3", "Cid - Contact", false);
  OpenIn("D4", "", false, true);  // a Word-mail window: never found by caption
  auto deleted = OpenIn("E5", "Eve - Contact", true);
  // AsObject returns the general object type, so it is cast back to the fake before its
  // GetInspector can be made to raise.
  std::dynamic_pointer_cast<FakeObject>(GetMember(deleted, "GetClassItem").AsObject())
      ->WithGetter("GetInspector", [](Args&) -> Variant {
        Raise(-2147221233, "Outlook", "The item has been moved or deleted.");
      });
  auto unbound = Wrapper(Variant::Nothing());
  Add(Variant(unbound));
  OpenIn("F6", "Fay - Contact", true);

  registry.UpdateVisibleInspectors();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"A1", "B2", "D4", "F6"}));
  EXPECT_EQ(ShutDowns(closed), 0) << "dropping does not end the wrapper";

  application->With("Version", Variant("9.0.0.2711"));
  registry.UpdateVisibleInspectors();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"A1", "B2", "F6"})) << "the 2000 client has no Word-mail windows";
}

}  // namespace
}  // namespace qv::inspectors
