// Member tables: what each builder defines, callables with and without
// state, argument checks, redefinition and inheritance.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/tests/raises.h"

namespace qv {
namespace {

using qv::testing::RaisedNumber;

// An object whose member table is handed in from outside, so each test can define just the members
// it needs and have several gauges share one table.
class Gauge : public Object {
 public:
  explicit Gauge(const MemberTable* table) : table_(table) {}
  std::string TypeName() const override { return "Gauge"; }
  const MemberTable& Members() const override { return *table_; }

  // The starting value 3 enters many expected results below, such as 3 * 10 + 2 = 32 for a default
  // member. Changing it breaks them.
  std::int32_t level = 3;
  ObjectPtr link;

 private:
  // Not owned: the table must outlive the gauge. Being a pointer, it also shows the gauge any
  // later change made to that table.
  const MemberTable* table_;
};

TEST(MemberTables, CaptureLessCallablesReachTheObject) {
  MemberTable t;
  t.Property<Gauge>(
      "Level", [](Gauge& g) { return g.level; }, [](Gauge& g, const Variant& v) { g.level = v.ToLong(); });
  t.IndexedProperty<Gauge>("Scaled", [](Gauge& g, Args& a) { return Variant::Long(g.level * a.at(0).ToLong()); });
  t.ObjectProperty<Gauge>(
      "Link", [](Gauge& g) { return Variant(g.link); }, [](Gauge& g, const Variant& v) { g.link = v.ToObject(); });
  t.Method<Gauge>("Raise", [](Gauge& g, Args& a) {
    g.level += a.at(0).ToLong();
    return Variant(g.level);
  });
  auto g = std::make_shared<Gauge>(&t);

  // The getter returns a bare std::int32_t, so this also checks that the builder wraps it as a
  // Long.
  EXPECT_EQ(g->Get("level").Type(), VarType::Long);
  g->Let("LEVEL", Variant(7));
  EXPECT_EQ(g->level, 7);
  // The Let above left level at 7, so Scaled gives 7 * 3 = 21, and Raise then adds 2 and gives 9.
  // The order of these calls matters.
  EXPECT_EQ(g->Get("Scaled", Variant(3)).ToLong(), 21);
  EXPECT_EQ(g->Call("Raise", Args{Variant(2)}).ToLong(), 9);
  auto other = std::make_shared<Gauge>(&t);
  // Set stores an object reference where Let stores a value. Comparing the pointers shows that the
  // very same object arrived.
  g->Set("Link", Variant(other));
  EXPECT_EQ(g->link, other);
  EXPECT_TRUE(t.Find("raise")->isMethod);
  EXPECT_FALSE(t.Find("Level")->isMethod);
}

TEST(MemberTables, CapturingCallablesKeepOneStateAcrossCopies) {
  // The counter is shared because the lambda captures by value: a plain int would be copied into
  // the callable, and the test could not see it change.
  auto calls = std::make_shared<int>(0);
  MemberTable t;
  t.Property<Gauge>("Counted", [calls](Gauge& g) {
    ++*calls;
    return Variant(g.level);
  });
  // A mutable callable keeps what it changes from call to call.
  t.Method<Gauge>("Next", [n = 0](Gauge&, Args&) mutable { return Variant(++n); });
  MemberTable copy;
  // Inheriting copies the member entries but not the state behind them, so a call through either
  // table advances the same n.
  copy.Inherit(t);
  auto g = std::make_shared<Gauge>(&t);
  auto h = std::make_shared<Gauge>(&copy);

  g->Get("Counted");
  h->Get("Counted");
  EXPECT_EQ(*calls, 2);
  EXPECT_EQ(g->Call("Next").ToLong(), 1);
  EXPECT_EQ(h->Call("Next").ToLong(), 2) << "the inherited member shares the callable";
  // This empties the original table, which g still points to, so only h may be asked from here on.
  // The count reaching 3 shows that the inherited member holds the callable itself and not a
  // reference into t.
  t = MemberTable();
  EXPECT_EQ(h->Call("Next").ToLong(), 3) << "the copy keeps the state alive";
}

TEST(MemberTables, AbsentAccessorsAreNotDefined) {
  // An empty std::function is still an object, and wrapping it unchecked would define a let that
  // throws std::bad_function_call when used. It must count as absent, just like an omitted
  // argument or nullptr.
  std::function<void(Gauge&, const Variant&)> none;
  MemberTable t;
  t.Property<Gauge>("ReadOnly", [](Gauge& g) { return Variant(g.level); });
  t.Property<Gauge>("EmptyLet", [](Gauge& g) { return Variant(g.level); }, none);
  t.Property<Gauge>("NullLet", [](Gauge& g) { return Variant(g.level); }, nullptr);
  auto g = std::make_shared<Gauge>(&t);
  for (const char* name : {"ReadOnly", "EmptyLet", "NullLet"}) {
    const Member* m = t.Find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_TRUE(m->get) << name;
    EXPECT_FALSE(m->let) << name;
    EXPECT_FALSE(m->set) << name;
    // The name exists but cannot be assigned, so the error is WrongArguments and not NoSuchMember.
    EXPECT_EQ(RaisedNumber([&] { g->Let(name, Variant(1)); }), err::WrongArguments) << name;
  }
}

TEST(MemberTables, PropertiesWithoutParametersRefuseArgumentsNamingTheMember) {
  MemberTable t;
  t.Property<Gauge>(
      "Level", [](Gauge& g) { return Variant(g.level); }, [](Gauge& g, const Variant& v) { g.level = v.ToLong(); });
  t.ObjectProperty<Gauge>(
      "Link", [](Gauge& g) { return Variant(g.link); }, [](Gauge& g, const Variant& v) { g.link = v.ToObject(); });
  t.IndexedProperty<Gauge>("Any", [](Gauge&, Args& a) { return Variant::Long(static_cast<std::int32_t>(a.size())); });
  auto g = std::make_shared<Gauge>(&t);
  Args one{Variant(1)};
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* member;
  } cases[] = {
      {"get", [&] { g->Get("Level", one); }, "Level"},
      {"let", [&] { g->Let("Level", one, Variant(2)); }, "Level"},
      {"set", [&] { g->Set("Link", one, Variant(g)); }, "Link"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Reached only if the call returned normally, which means that the argument was silently
      // accepted.
      ADD_FAILURE() << c.what << " took an argument";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::WrongArguments) << c.what;
      // The error's source is the member's name, which lets a caller tell which property refused.
      EXPECT_EQ(e.Source(), c.member) << c.what;
    }
  }
  // The refused Let was to store 2, so a level still at 3 shows that its setter never ran.
  EXPECT_EQ(g->level, 3);
  EXPECT_EQ(g->Get("Any", Variant(1)).ToLong(), 1) << "an indexed property takes what it is given";
}

// A property without parameters given arguments hands them to its value's
// default member, as a script's Folder.Items(1) or
// Item.UserProperties("x") means; a value without one still refuses them.
TEST(MemberTables, ArgumentsOfAPropertyWithoutParametersGoToItsValuesDefaultMember) {
  MemberTable inner;
  inner.IndexedProperty<Gauge>("Item", [](Gauge& g, Args& a) {
    // Combines the object's level with the index, so that the result proves both arrived: level 3
    // and index 2 give 32.
    return Variant::Long(g.level * 10 + static_cast<std::int32_t>(a.at(0).ToLong()));
  });
  // Marks Item as the member that answers when the object is used without naming one. The table
  // called plain leaves this out on purpose.
  inner.Default("Item");
  MemberTable plain;
  plain.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level); });
  MemberTable outer;
  outer.ObjectProperty<Gauge>("Link", [](Gauge& g) { return Variant(g.link); });
  outer.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level); });
  auto withDefault = std::make_shared<Gauge>(&inner);
  auto withoutDefault = std::make_shared<Gauge>(&plain);
  auto g = std::make_shared<Gauge>(&outer);

  g->link = withDefault;
  EXPECT_EQ(g->Get("Link", Variant(2)).ToLong(), 32);
  EXPECT_EQ(g->Get("Link").AsObject(), withDefault) << "without arguments the value itself";
  g->link = withoutDefault;
  EXPECT_EQ(RaisedNumber([&] { g->Get("Link", Variant(2)); }), err::WrongArguments);
  // The property now yields Nothing, so there is no object to pass the argument on to. The error
  // is the same as for a value without a default member.
  g->link = nullptr;
  EXPECT_EQ(RaisedNumber([&] { g->Get("Link", Variant(2)); }), err::WrongArguments);
  EXPECT_EQ(RaisedNumber([&] { g->Get("Level", Variant(2)); }), err::WrongArguments);
}

TEST(MemberTables, ARedefinitionReplacesOnlyWhatItDefines) {
  MemberTable t;
  t.Property<Gauge>(
      "Level", [](Gauge& g) { return Variant(g.level); }, [](Gauge& g, const Variant& v) { g.level = v.ToLong(); });
  // Only a getter is given here, so the earlier let has to survive. With level set to 4, the new
  // getter gives 40 where the old one would give 4.
  t.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level * 10); });
  auto g = std::make_shared<Gauge>(&t);
  g->Let("Level", Variant(4));
  EXPECT_EQ(g->level, 4) << "the first let stays";
  EXPECT_EQ(g->Get("Level").ToLong(), 40) << "the second get replaces the first";
  EXPECT_EQ(t.Names().size(), 1u);
}

TEST(MemberTables, ManyMembersAreEachFoundInAnyCaseAfterTheTableGrows) {
  // Past several growths of the lookup, with redefinitions between them and
  // names that differ in one letter or are the prefix of another.
  MemberTable t;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("Member" + std::to_string(i));
    // Captured by value, so each of the 300 getters carries its own number and a lookup that lands
    // on the wrong entry shows in the result.
    const int value = i;
    t.Property<Gauge>(names.back(), [value](Gauge&) { return Variant::Long(value); });
    // Redefines an earlier name while the table is still growing: at i = 37, Member18 starts to
    // return -37, and at i = 74, Member37 returns -74. At i = 0 the name is Member0 itself, and
    // the result stays 0.
    if (i % 37 == 0) {
      t.Property<Gauge>(names[static_cast<std::size_t>(i / 2)], [value](Gauge&) { return Variant::Long(-value); });
    }
  }
  ASSERT_EQ(t.Names(), names) << "declaration order kept, a redefinition adds no name";
  const MemberTable copy = t;
  auto g = std::make_shared<Gauge>(&t);
  auto h = std::make_shared<Gauge>(&copy);
  for (int i = 0; i < 300; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    SCOPED_TRACE(name);
    std::int32_t expected = i;
    // Undoes the i / 2 above: only 2i and 2i + 1 halve to i, and at most one of them is a multiple
    // of 37. For i = 18 these are 36 and 37, so -37 is expected; for i = 19 they are 38 and 39,
    // and the value stays 19.
    for (int j = i * 2; j <= i * 2 + 1 && j < 300; ++j) {
      if (j % 37 == 0) expected = -j;
    }
    EXPECT_EQ(g->Get(LowerAscii(name)).ToLong(), expected);
    EXPECT_EQ(h->Get(name).ToLong(), expected) << "a copy of the table finds the same";
    // The entry keeps the name as it was declared, whatever case it is asked in.
    EXPECT_EQ(t.Find(name)->name, name);
  }
  // Near misses: one past the last index, the prefix common to all the names, and an existing name
  // with a letter added.
  EXPECT_EQ(t.Find("Member300"), nullptr);
  EXPECT_EQ(t.Find("Member"), nullptr);
  EXPECT_EQ(t.Find("Member12x"), nullptr);
  EXPECT_EQ(RaisedNumber([&] { g->Get("Member-1"); }), err::NoSuchMember);
}

// A name asked again at the same address is answered from what was found
// there, always checked against the member's name: the same buffer holding
// another name, in another case, or a name the table lacks, finds what a
// table that never saw the address finds.
TEST(MemberTables, ANameAtAnAddressSeenBeforeFindsWhatItsTextNames) {
  MemberTable t;
  // Alpha, Gamma and Delta have the same length, so a remembered answer cannot be told apart by
  // length alone. Al and Alphabet begin like Alpha and catch a comparison that stops too early.
  for (const char* name : {"Alpha", "Gamma", "Delta", "Alphabet", "Al"}) {
    t.Property<Gauge>(name, [](Gauge&) { return Variant(); });
  }
  // Copied before any lookup, so this table has not yet been asked about the buffer's address.
  const MemberTable fresh = t;
  char buffer[16] = {};
  const struct {
    const char* text;
    const char* found;
  } cases[] = {{"Alpha", "Alpha"}, {"Gamma", "Gamma"}, {"ALPHA", "Alpha"}, {"Zeta!", nullptr},
               {"delta", "Delta"}, {"Alpha", "Alpha"}, {"Alphabet", "Alphabet"}, {"Al", "Al"},
               {"Alp", nullptr},   {"Alpha", "Alpha"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Overwrites the text in place: the address stays the same while the name behind it changes,
    // which is the situation under test.
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    const std::string_view name(buffer, std::char_traits<char>::length(c.text));
    // The first round asks right after the text changed, the second with nothing changed, when an
    // answer remembered for this address may be used.
    for (int again = 0; again < 2; ++again) {
      const Member* m = t.Find(name);
      // A table made anew each time, likely where the last one was.
      const MemberTable other(fresh);
      const Member* expected = other.Find(std::string(c.text));
      if (!c.found) {
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(expected, nullptr);
      } else {
        ASSERT_NE(m, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(m->name, c.found);
        EXPECT_EQ(m->name, expected->name);
        // Compares addresses and not just names, because an equal name could also come from an
        // entry of one of the other tables.
        EXPECT_EQ(m, t.Find(std::string(c.found))) << "the table's own member";
      }
    }
  }
}

TEST(MemberTables, FindIgnoresCaseAndTheDefaultAnswersTheEmptyName) {
  MemberTable t;
  t.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level); });
  t.Default("Level");
  const std::string text = "xxLEVELxx";
  // The view lies inside a longer string and no terminator follows it, so the lookup has to go by
  // the view's length and not read on to a zero byte.
  EXPECT_EQ(t.Find(std::string_view(text).substr(2, 5)), t.Find("level"));
  EXPECT_EQ(t.Find(""), t.Find("Level"));
  EXPECT_EQ(t.Find("Lev"), nullptr);
  // Without a default, the empty name finds nothing.
  EXPECT_EQ(MemberTable().Find(""), nullptr);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Passes what it lacks on to an inner object, as safe items and control
// wrappers do.
class Forwarder : public Object {
 public:
  explicit Forwarder(ObjectPtr inner) : inner_(std::move(inner)) {}
  std::string TypeName() const override { return "Forwarder"; }
  const MemberTable& Members() const override {
    // Built once, on first use, and shared by every Forwarder. It is static because Members
    // returns a reference, which has to stay valid after the call.
    static const MemberTable t = [] {
      MemberTable m;
      m.Property<Forwarder>("Own", [](Forwarder&) { return Variant("own"); });
      return m;
    }();
    return t;
  }
  // Its own members win over inner ones of the same name. A null inner object ends the search with
  // nullptr.
  const Member* FindMember(std::string_view name) const override {
    if (const Member* m = Members().Find(name)) return m;
    return inner_ ? inner_->FindMember(name) : nullptr;
  }
  using Object::Get;
  // Declaring this overload hides the base class's other Get overloads, so the using line above is
  // needed for calls such as Get("Level"). It follows the same order as FindMember; if the two
  // disagreed, a member could be found but not read.
  Variant Get(std::string_view name, Args& args) override {
    // With no inner object the base class also handles unknown names, so they fail in its usual
    // way and a null pointer is not followed.
    if (Members().Find(name) || !inner_) return Object::Get(name, args);
    return inner_->Get(name, args);
  }

 private:
  ObjectPtr inner_;
};

TEST(MemberLookup, ADelegatingObjectAnswersForItsInnerObject) {
  MemberTable t;
  t.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level); });
  t.Method<Gauge>("Reset", [](Gauge& g, Args&) {
    g.level = 0;
    return Variant();
  }, 0b1);
  auto inner = std::make_shared<Gauge>(&t);
  auto outer = std::make_shared<Forwarder>(inner);

  EXPECT_TRUE(outer->HasMember("own"));
  EXPECT_TRUE(outer->HasMember("level"));
  ASSERT_NE(outer->FindMember("Reset"), nullptr);
  EXPECT_TRUE(outer->FindMember("Reset")->isMethod) << "the inner object's kind of member shows through";
  // Forwarder has no ByRefMask of its own, so the 0b1 that Reset was defined with arrives through
  // what its overrides pass on.
  EXPECT_EQ(outer->ByRefMask("Reset"), 1u);
  EXPECT_FALSE(outer->HasMember("Nothing"));
  EXPECT_EQ(outer->Get("Level").ToLong(), 3);
  // Reset would have set level to 0, so the 3 shows that finding it did not run it.
  EXPECT_EQ(inner->level, 3) << "looking members up calls none";
  EXPECT_FALSE(std::make_shared<Forwarder>(nullptr)->HasMember("Level"));
}

TEST(MemberLookup, HasMemberOnValuesThatAreNoObject) {
  MemberTable t;
  t.Property<Gauge>("Level", [](Gauge& g) { return Variant(g.level); });
  // The free HasMember takes any value and answers false where there is no object to ask. A text
  // that happens to spell the member's name is still only a text.
  const struct {
    Variant value;
    bool has;
  } cases[] = {
      {Variant(std::make_shared<Gauge>(&t)), true},
      {Variant::Nothing(), false},
      {Variant(), false},
      {Variant("Level"), false},
      {Variant::Long(1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasMember(c.value, "level"), c.has) << TypeNameOf(c.value);
}

TEST(MemberLookup, TargetRaisesForNothingAndForPlainValues) {
  MemberTable t;
  auto g = std::make_shared<Gauge>(&t);
  // Equal addresses show that Target gives a reference to the object held in the Variant, not to a
  // copy.
  EXPECT_EQ(&Target(Variant(g)), g.get());
  // Nothing is an object reference that is not set, while "x" is no object at all, so the two
  // raise different errors.
  EXPECT_EQ(RaisedNumber([] { Target(Variant::Nothing()); }), err::ObjectNotSet);
  EXPECT_EQ(RaisedNumber([] { Target(Variant("x")); }), err::ObjectRequired);
}

// Whoever receives this Member must test its get, let and set before calling them, since none of
// them holds a callable.
TEST(MemberLookup, DynamicMembersAreAPropertyWithNothingToCall) {
  const Member& m = DynamicMember();
  EXPECT_FALSE(m.isMethod);
  EXPECT_FALSE(m.get);
  EXPECT_FALSE(m.let);
  EXPECT_FALSE(m.set);
  EXPECT_EQ(m.byRef, 0u);
}

// Texts are compared a word at a time, a short text or the rest of a long
// one as a word too: at every length, a byte changed at any place (to its
// other case, to the byte 0x20 away that is no letter, to one outside
// ASCII) answers as the rule written out byte by byte.
TEST(MemberTables, NamesOfEveryLengthCompareAsTheirBytesFolded) {
  // Written out by hand so that the expected answer does not depend on the locale, as std::tolower
  // would.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto rule = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
  };
  // Holds the bytes next to the letter ranges, @ and [ around A to Z, ` and { around a to z, where
  // a fold with a wrong bound would slip, along with two bytes outside ASCII.
  const std::string letters = "GetClassItemParentItemClassZ@[`{az0\xC3\xA9";
  int compared = 0;
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string base;
    // Stepping by 7 through the 37 bytes visits all of them before repeating, and adding the
    // length gives each length a different start.
    for (std::size_t i = 0; i < length; ++i) base += letters[(i * 7 + length) % letters.size()];
    for (std::size_t at = 0; at < length; ++at) {
      for (const char other : {static_cast<char>(base[at] ^ 0x20), static_cast<char>(base[at] ^ 0x01), '\xC9', 'A',
                               'a', '@', '`'}) {
        std::string changed = base;
        changed[at] = other;
        SCOPED_TRACE(base + " / " + changed);
        // The expected answer comes from the rule and is not simply false, because the changed
        // byte may equal the old one or be its other case. Both orders are tried, as the
        // comparison must be symmetric.
        ASSERT_EQ(EqualsNoCase(base, changed), rule(base, changed));
        ASSERT_EQ(EqualsNoCase(changed, base), rule(changed, base));
        ++compared;
      }
      // Every letter of the text in the other case from here on.
      std::string upper = base;
      for (std::size_t i = at; i < length; ++i) {
        // The cast is needed because std::isalpha is undefined for negative values, which bytes
        // outside ASCII have where char is signed.
        if (std::isalpha(static_cast<unsigned char>(upper[i]))) upper[i] = static_cast<char>(upper[i] ^ 0x20);
      }
      ASSERT_EQ(EqualsNoCase(base, upper), rule(base, upper)) << base << " / " << upper;
    }
    ASSERT_TRUE(EqualsNoCase(base, base));
    ASSERT_FALSE(EqualsNoCase(base, base + "a"));
    // The same bytes seen from further on in a longer text.
    const std::string padded = "xx" + base;
    ASSERT_TRUE(EqualsNoCase(std::string_view(padded).substr(2), base));
  }
  // Guards against loops that quietly test nothing: the lengths 0 to 40 have 820 places, and seven
  // bytes at each make 5740 comparisons.
  EXPECT_GT(compared, 5000);
}

// The hash of a name is the one it has always been (the order of a map
// keyed by it shows): each eight bytes lowered, the last ones padded with
// zeros, mixed in order; for texts of every length to 40, read from
// anywhere in a longer text, with bytes outside ASCII.
TEST(MemberTables, NamesHashAsTheirLoweredWordsPaddedWithZeros) {
  const auto rule = [](std::string_view s) {
    // The length goes into the starting value because the padding would otherwise hide it: a text
    // and the same text followed by a zero byte can give equal words.
    std::uint64_t h = 1469598103934665603ULL ^ s.size();
    for (std::size_t at = 0; at < s.size(); at += 8) {
      std::uint64_t w = 0;
      for (std::size_t k = 0; k < 8 && at + k < s.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(s[at + k]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        // Puts byte k at bits 8k and up, so the word is the same on every machine: "Get" becomes
        // 0x746567, with the lowered g lowest.
        w |= std::uint64_t{c} << (8 * k);
      }
      h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
      // Multiplying carries changes only towards the higher bits, so this brings them back down
      // before the next word is mixed in.
      h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
  };
  const std::string letters = "xGetClassItem\xC3\xA9Z@[`{az09\xFF\x01 ParentItemClass";
  const NoCaseHash hash;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t from = 0; from < 3; ++from) {
      std::string text;
      // Three bytes always follow the name, whatever the offset. A hash that read whole words past
      // the end without masking them would differ from the rule.
      for (std::size_t i = 0; i < length + from + 3; ++i) text += letters[(i * 5 + length) % letters.size()];
      const std::string_view name = std::string_view(text).substr(from, length);
      ASSERT_EQ(hash(name), rule(name)) << name;
    }
  }
}

// Names are matched without regard to ASCII case, and to nothing else: a
// byte outside ASCII matches only itself, whatever the locale.
TEST(MemberTables, NamesMatchWithoutRegardToAsciiCaseOnly) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  // @ and `, and also [ and {, lie 0x20 apart just as A and a do, so folding by that bit alone
  // would wrongly match them. The two UTF-8 forms of an accented letter differ in case too, yet
  // must stay different.
  const Case cases[] = {
      {"FullName", "fullname", true},   {"FULLNAME", "FullName", true},  {"Item", "Items", false},
      {"", "", true},                   {"a", "", false},                {"@[`{", "@[`{", true},
      {"@", "`", false},                {"[", "{", false},               {"Z", "z", true},
      {"A1_b", "a1_B", true},           {"\xC9t\xE9", "\xC9t\xE9", true}, {"\xC9", "\xE9", false},
      {"\xC3\x89", "\xC3\xA9", false}, {"Na\xC3\xAFve", "NA\xC3\xAFVE", true},
  };
  const NoCaseHash hash;
  const NoCaseEqual equal;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(equal(c.a, c.b), c.same);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.same);
    EXPECT_EQ(LowerAscii(c.a) == LowerAscii(c.b), c.same);
    if (c.same) {
      // Equal names must hash alike, or a hashed lookup would miss them. Nothing is asked of
      // different names, since they may collide.
      EXPECT_EQ(hash(c.a), hash(c.b));
    }
  }
  EXPECT_EQ(LowerAscii("AbC\xC9z@["), "abc\xC9z@[");
  MemberTable table;
  table.Property<Gauge>("FullName", [](Gauge&) { return Variant(1); });
  EXPECT_NE(table.Find("FULLNAME"), nullptr);
  EXPECT_NE(table.Find(std::string_view("fullname")), nullptr);
  EXPECT_EQ(table.Find("FullNam"), nullptr);
  EXPECT_EQ(table.Find("FullName\xC9"), nullptr);
}

}  // namespace
}  // namespace qv
