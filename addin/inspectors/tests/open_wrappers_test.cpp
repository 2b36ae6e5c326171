// Looking up the wrapper an item is open in.
#include <gtest/gtest.h>

#include <string>

#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Checks how the wrapper of an item is found in the session's keyed list of open wrappers. The
// item's EntryID is tried as the key first; unless only EntryIDs count, the item's search key is
// then compared with those of the items the wrappers return. A wrapper that no longer returns its
// item is removed during either look, so a lookup can shorten the list. The tests fill the same
// session that the lookup reads, and entries added later are therefore seen at once.
class OpenWrappersTest : public runtime::test::RuntimeTest {
 protected:
  // Search keys as the fake items carry them.
  struct KeysOfFakes : runtime::ItemIdentity {
    Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
    std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").ToString(); }
  };
  static FakePtr Item(const std::string& entryId, const std::string& searchKey) {
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("SearchKey", Variant(searchKey));
    return item;
  }
  // A wrapper of the item, open under the item's EntryID (or another key).
  FakePtr Open(const FakePtr& item, std::string key = {}) {
    auto wrapper = FakeWrapper::Make("clsContactItem");
    wrapper->With("GetClassItem", Variant(item));
    if (key.empty()) key = item->Value("EntryID").ToString();
    // The list key is fixed when the wrapper is added; it does not follow the item if its EntryID
    // changes later.
    OpenWrappers().Add(Variant(wrapper), key);
    return wrapper;
  }
  // The wrapper has closed its item: GetClassItem no longer answers.
  static FakePtr Dead() { return FakeWrapper::Make("clsContactItem"); }
  Variant Lookup(const Variant& item, bool entryIdOnly = false) {
    return lookup.WrapperOf(item, entryIdOnly);
  }

  KeysOfFakes keys;
  InspectorSession inspectors;
  OpenItemLookup lookup{inspectors, keys};
  Collection& OpenWrappers() { return inspectors.OpenWrappers(); }
};

TEST_F(OpenWrappersTest, ByEntryIdThenBySearchKey) {
  auto saved = Item("AA01", "KEY1");
  auto other = Item("BB02", "KEY2");
  auto savedWrapper = Open(saved);
  auto otherWrapper = Open(other);

  EXPECT_EQ(Lookup(Variant(saved)).AsObject(), savedWrapper);
  EXPECT_EQ(Lookup(Variant(other), true).AsObject(), otherWrapper);
  // Another object of the same item (a new EntryID after a move, or none
  // yet): found by its search key unless only EntryIDs count.
  auto moved = Item("CC03", "KEY2");
  EXPECT_EQ(Lookup(Variant(moved)).AsObject(), otherWrapper);
  EXPECT_TRUE(Lookup(Variant(moved), true).IsNothing());
  auto unsaved = Item("", "KEY1");
  EXPECT_EQ(Lookup(Variant(unsaved)).AsObject(), savedWrapper);
  // Neither key matches an open item here, so both looks run and fail.
  EXPECT_TRUE(Lookup(Variant(Item("DD04", "KEY9"))).IsNothing());
  EXPECT_TRUE(Lookup(Variant::Nothing()).IsNothing());
  EXPECT_TRUE(Lookup(Variant(Item("DD04", ""))).IsNothing()) << "no search key, no second look";
}

TEST_F(OpenWrappersTest, WrappersThatNoLongerAnswerAreRemovedOnTheWay) {
  auto item = Item("AA01", "KEY1");
  // This dead entry sits under the item's own EntryID, so the first look meets it; the one under
  // XX99 can only be met while the list is walked for search keys.
  OpenWrappers().Add(Variant(Dead()), std::string("AA01"));
  OpenWrappers().Add(Variant(Dead()), std::string("XX99"));
  // The live wrapper is listed under another EntryID but shares KEY1, so only the second look can
  // find it.
  auto live = Open(Item("BB02", "KEY1"));
  ASSERT_EQ(OpenWrappers().Count(), 3);

  EXPECT_EQ(Lookup(Variant(item)).AsObject(), live) << "found by search key after the dead entry went";
  // Three entries become one: both dead wrappers are gone and the live one stays.
  EXPECT_EQ(OpenWrappers().Count(), 1);
  EXPECT_FALSE(OpenWrappers().Contains("AA01"));
  EXPECT_FALSE(OpenWrappers().Contains("XX99"));

  // With entryIdOnly set there is no walk through the list, so the removal has to happen in the
  // EntryID look itself.
  OpenWrappers().Add(Variant(Dead()), std::string("CC03"));
  EXPECT_TRUE(Lookup(Variant(Item("CC03", "KEY7")), true).IsNothing());
  EXPECT_FALSE(OpenWrappers().Contains("CC03")) << "removed by the EntryID look too";
}

TEST_F(OpenWrappersTest, ItemFieldAccessAsksTheLookup) {
  auto item = Item("AA01", "KEY1");
  auto wrapper = Open(item);
  bool entryIdOnly = false;
  // The call goes through the runtime::OpenItems interface, so a caller can ask for a wrapper
  // without knowing OpenItemLookup.
  runtime::OpenItems& asked = lookup;
  EXPECT_EQ(asked.WrapperOf(Variant(item), entryIdOnly).AsObject(), wrapper);
  auto moved = Item("", "KEY1");
  EXPECT_EQ(asked.WrapperOf(Variant(moved), entryIdOnly).AsObject(), wrapper) << "by search key, through the links";
}

}  // namespace
}  // namespace qv::inspectors
