#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/collection.h"
#include "platform/automation/tests/raises.h"

namespace qv {
namespace {

using qv::testing::RaisedNumber;

// A collection holding "a", "b", "c" under the keys "KeyA", "KeyB", "KeyC".
class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) c->Add(Variant(name), std::string("Key") + static_cast<char>(name[0] - 32));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Variant& v : c->Items()) out.push_back(v.ToString());
    return out;
  }
  std::shared_ptr<Collection> c = Collection::Create();
};

using V = std::vector<std::string>;

TEST_F(CollectionTest, IndexesStartAtOne) {
  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(c->Item(1).ToString(), "a");
  EXPECT_EQ(c->Item(3).ToString(), "c");
  EXPECT_EQ(c->Item(Variant(2.0)).ToString(), "b");  // any numeric type indexes
  EXPECT_EQ(c->Item(Variant::Integer(1)).ToString(), "a");
}

TEST_F(CollectionTest, KeysAreCaseInsensitive) {
  EXPECT_EQ(c->Item("keyb").ToString(), "b");
  EXPECT_EQ(c->Item("KEYC").ToString(), "c");
  EXPECT_TRUE(c->Contains("KEYA"));
  EXPECT_FALSE(c->Contains("KeyZ"));
}

// A key handed over by move (a text longer than a string keeps in place)
// is the entry's key: found in any case, refusing the same text in another
// case, and a refused Add leaves the collection as it was.
TEST_F(CollectionTest, AMovedKeyIsKeptAndRefusesItsTextInAnotherCase) {
  const std::string text = "Related Journal Entry;000000001A2B3C4D5E6F;00000000AABBCCDDEEFF";
  std::string moved = text;
  c->Add(Variant("long"), std::move(moved));
  EXPECT_EQ(c->Item(Variant(text)).ToString(), "long");
  EXPECT_EQ(c->Item(Variant(LowerAscii(text))).ToString(), "long");
  std::string again = LowerAscii(text);
  EXPECT_EQ(RaisedNumber([&] { c->Add(Variant("again"), std::move(again)); }), 457);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", "long"}));
  EXPECT_EQ(c->Item("KeyC").ToString(), "c");
}

TEST_F(CollectionTest, ErrorsHaveVbNumbers) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int want;
  } cases[] = {
      {"duplicate key", [&] { c->Add(Variant("x"), std::string("KeyA")); }, 457},
      {"duplicate key, other case", [&] { c->Add(Variant("x"), std::string("keya")); }, 457},
      {"missing key", [&] { c->Item("nope"); }, 5},
      {"index 0", [&] { c->Item(0); }, 9},
      {"index past the end", [&] { c->Item(4); }, 9},
      {"negative index", [&] { c->Item(-1); }, 9},
      {"remove missing key", [&] { c->Remove("nope"); }, 5},
      {"remove bad index", [&] { c->Remove(7); }, 9},
      {"before and after both", [&] { c->Add(Variant("x"), std::nullopt, 1, 2); }, 5},
      {"before missing key", [&] { c->Add(Variant("x"), std::nullopt, "nope"); }, 5},
      {"Null index", [&] { c->Item(Variant::Null()); }, 13},
  };
  for (const auto& t : cases) EXPECT_EQ(RaisedNumber(t.call), t.want) << t.what;
  // Nothing failed half way: the collection is as it was.
  EXPECT_EQ(Texts(), (V{"a", "b", "c"}));
  EXPECT_EQ(c->Count(), 3);
}

TEST_F(CollectionTest, BeforeAndAfterPlaceNewItems) {
  c->Add(Variant("first"), std::nullopt, 1);
  EXPECT_EQ(Texts(), (V{"first", "a", "b", "c"}));
  c->Add(Variant("last"), std::nullopt, Variant(), 4);
  EXPECT_EQ(Texts(), (V{"first", "a", "b", "c", "last"}));
  c->Add(Variant("afterB"), std::string("KeyAB"), Variant(), "keyb");
  EXPECT_EQ(Texts(), (V{"first", "a", "b", "afterB", "c", "last"}));
  c->Add(Variant("beforeC"), std::nullopt, "KeyC");
  EXPECT_EQ(Texts(), (V{"first", "a", "b", "afterB", "beforeC", "c", "last"}));
  // Keys still find their items after the shifts.
  EXPECT_EQ(c->Item("KeyC").ToString(), "c");
  EXPECT_EQ(c->Item("KeyAB").ToString(), "afterB");
  // A bad position fails and adds nothing.
  EXPECT_NE(RaisedNumber([&] { c->Add(Variant("x"), std::nullopt, 99); }), 0);
  EXPECT_EQ(c->Count(), 7);
}

TEST_F(CollectionTest, RemoveShiftsIndexesAndFreesTheKey) {
  c->Remove("KeyA");
  EXPECT_EQ(Texts(), (V{"b", "c"}));
  EXPECT_EQ(c->Item("KeyC").ToString(), "c");
  EXPECT_EQ(c->Item(1).ToString(), "b");
  c->Add(Variant("a again"), std::string("keya"));  // the key may be used again
  EXPECT_EQ(c->Item("KEYA").ToString(), "a again");
  c->Remove(1);
  EXPECT_EQ(Texts(), (V{"c", "a again"}));
  c->Clear();
  EXPECT_EQ(c->Count(), 0);
  EXPECT_FALSE(c->Contains("KeyC"));
}

// Appends, inserts before and after, and removals mixed: every key keeps
// finding its own item at every step, as a plain list of (key, item) says.
TEST_F(CollectionTest, KeysFollowTheirItemsThroughMixedChanges) {
  std::vector<std::pair<std::string, std::string>> model{{"KeyA", "a"}, {"KeyB", "b"}, {"KeyC", "c"}};
  auto check = [&](const std::string& step) {
    ASSERT_EQ(c->Count(), static_cast<long>(model.size())) << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      EXPECT_EQ(c->Item(Variant::Long(static_cast<std::int32_t>(i + 1))).ToString(), model[i].second) << step;
      if (model[i].first.empty()) continue;
      EXPECT_EQ(c->Item(model[i].first).ToString(), model[i].second) << step << " " << model[i].first;
      EXPECT_TRUE(c->Contains(LowerAscii(model[i].first))) << step;
    }
  };
  for (int i = 0; i < 40; ++i) {
    std::string key = "K", item = "i";
    key += std::to_string(i);
    item += std::to_string(i);
    switch (i % 5) {
      case 0:  // appended with a key
      case 1:
        c->Add(Variant(item), key);
        model.emplace_back(key, item);
        break;
      case 2:  // appended without one
        c->Add(Variant(item));
        model.emplace_back("", item);
        break;
      case 3:  // before the first
        c->Add(Variant(item), key, Variant::Long(1));
        model.insert(model.begin(), {key, item});
        break;
      default:  // after the last, then the second removed
        c->Add(Variant(item), key, Variant(), Variant::Long(static_cast<std::int32_t>(model.size())));
        model.emplace_back(key, item);
        c->Remove(Variant::Long(2));
        model.erase(model.begin() + 1);
        break;
    }
    check("step " + std::to_string(i));
  }
  // An appended duplicate, in any case, still fails and adds nothing.
  ASSERT_EQ(model.back().first, "K39");
  EXPECT_EQ(RaisedNumber([&] { c->Add(Variant("x"), std::string("k39")); }), 457);
  check("after the duplicate");
}

// The index reads each key from its entry: long keys stay found in any
// case while the entries grow and move, a removed key is found no more and
// can be added again, and a refused duplicate leaves every other key found.
TEST_F(CollectionTest, LongKeysStayFoundWhileTheEntriesGrowAndShrink) {
  auto keyOf = [](int i) { return "Related entry " + std::to_string(i) + ";00000000A1B2C3D4E5F60718293A4B5C6D7E8F90"; };
  for (int i = 0; i < 300; ++i) c->Add(Variant::Long(i), keyOf(i));
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(c->Item(Variant(LowerAscii(keyOf(i)))).ToLong(), i) << keyOf(i);
  }
  EXPECT_EQ(RaisedNumber([&] { c->Add(Variant("again"), LowerAscii(keyOf(150))); }), 457);
  EXPECT_EQ(c->Count(), 303);
  for (int i = 0; i < 300; i += 3) c->Remove(Variant(keyOf(i)));
  EXPECT_EQ(c->Count(), 203);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(c->Contains(keyOf(i)), i % 3 != 0) << keyOf(i);
    if (i % 3 != 0) {
      EXPECT_EQ(c->Item(Variant(keyOf(i))).ToLong(), i) << keyOf(i);
    }
  }
  c->Add(Variant("back"), keyOf(0));
  EXPECT_EQ(c->Item(Variant(keyOf(0))).ToString(), "back");
  EXPECT_EQ(c->Item(Variant::Long(c->Count())).ToString(), "back");
  EXPECT_EQ(c->Item("KeyB").ToString(), "b");
}

// Room made ahead changes nothing a caller sees: the count, the order, the
// keys found and refused, whether the room asked is more or less than held.
// Keys that differ only in a byte's 0x20 bit hash alike in the index; only
// the letters among them are one key. Each other one is a key of its own,
// found as itself, and refuses only itself again.
TEST(Collection, KeysDifferingInAByteOutsideTheLettersStayApart) {
  auto c = Collection::Create();
  const std::string base(37, 'x');
  const std::vector<std::pair<char, char>> pairs{{'@', '`'}, {'0', '\x10'}, {'[', '{'}, {';', '\x1b'},
                                                 {'^', '~'},  {'\xc0', '\xe0'}, {'A', 'a'}};
  int added = 0;
  for (std::size_t at : {0U, 8U, 16U, 31U, 36U}) {
    for (const auto& [first, second] : pairs) {
      std::string one = base;
      one[at] = first;
      std::string other = base;
      other[at] = second;
      c->Add(Variant(one), one);
      ++added;
      const bool letters = first == 'A';
      if (letters) {
        EXPECT_EQ(RaisedNumber([&] { c->Add(Variant(other), other); }), 457) << at;
        EXPECT_EQ(c->Item(other).ToString(), one);
      } else {
        c->Add(Variant(other), other);
        ++added;
        EXPECT_EQ(c->Item(one).ToString(), one) << at << " " << static_cast<int>(first);
        EXPECT_EQ(c->Item(other).ToString(), other) << at << " " << static_cast<int>(second);
        EXPECT_EQ(RaisedNumber([&] { c->Add(Variant(one), one); }), 457);
      }
    }
  }
  EXPECT_EQ(c->Count(), added);
}

// A member read in place is the one Item gives at that index, through
// adds before, after and keyed, and removals.
TEST_F(CollectionTest, AMemberReadInPlaceIsTheOneItemGives) {
  auto same = [&] {
    for (std::int32_t i = 1; i <= c->Count(); ++i) {
      EXPECT_EQ(c->At(static_cast<std::size_t>(i - 1)).ToString(), c->Item(Variant::Long(i)).ToString()) << i;
    }
  };
  same();
  c->Add(Variant("first"), std::string("KeyF"), Variant(1));
  c->Add(Variant("after b"), std::nullopt, Variant(), Variant("KeyB"));
  same();
  c->Remove(Variant("KeyA"));
  c->Remove(1);
  same();
  EXPECT_EQ(V({c->At(0).ToString(), c->At(1).ToString()}), V({"b", "after b"}));
}

TEST_F(CollectionTest, RoomMadeAheadChangesNothingSeen) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{2}, std::size_t{50}}) {
    auto r = Collection::Create();
    r->Add(Variant("first"), std::string("One"));
    r->Reserve(room);
    EXPECT_EQ(r->Count(), 1) << room;
    for (int i = 0; i < 20; ++i) r->Add(Variant::Long(i), "Key " + std::to_string(i));
    EXPECT_EQ(RaisedNumber([&] { r->Add(Variant("x"), std::string("ONE")); }), 457) << room;
    EXPECT_EQ(r->Count(), 21) << room;
    EXPECT_EQ(r->Item(Variant::Long(1)).ToString(), "first") << room;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r->Item(Variant("KEY " + std::to_string(i))).ToLong(), i) << room;
  }
}

TEST_F(CollectionTest, ByNameMembersAndForEach) {
  Variant coll = Variant(ObjectPtr(c));
  CallMember(coll, "Add", {Variant("d"), Variant("KeyD")});
  EXPECT_EQ(GetMember(coll, "Count").ToLong(), 4);
  EXPECT_EQ(CallMember(coll, "Item", {Variant("keyd")}).ToString(), "d");
  EXPECT_EQ(GetMember(coll, "", {Variant(1)}).ToString(), "a");  // Item is the default member
  CallMember(coll, "Add", {Variant("z"), Variant::Missing(), Variant(1)});  // key omitted, before 1
  EXPECT_EQ(c->Item(1).ToString(), "z");
  CallMember(coll, "Remove", {Variant(1)});
  EXPECT_EQ(RaisedNumber([&] { CallMember(coll, "Add", {Variant("x"), Variant("KEYD")}); }), 457);
  std::vector<std::string> seen;
  for (const Variant& v : c->Enumerate()) seen.push_back(v.ToString());
  EXPECT_EQ(seen, (V{"a", "b", "c", "d"}));
  EXPECT_EQ(TypeNameOf(coll), "Collection");
}

TEST(Collection, ItemsWithoutKeys) {
  auto c = Collection::Create();
  for (int i = 1; i <= 5; ++i) c->Add(Variant(i * 10));
  EXPECT_EQ(c->Count(), 5);
  EXPECT_EQ(c->Item(5).ToLong(), 50);
  EXPECT_EQ(RaisedNumber([&] { c->Item("10"); }), 5);  // text is a key, never an index
}

}  // namespace
}  // namespace qv
