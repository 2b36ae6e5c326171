#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/collection.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"

namespace qv {
namespace {

class Account : public Object {
 public:
  std::string name = "Acme";
  double balance = 0;
  ObjectPtr owner;

  std::string TypeName() const override { return "clsAccount"; }
  const MemberTable& Members() const override {
    static const MemberTable t = [] {
      MemberTable m;
      m.Property<Account>(
          "Name", [](Account& a) { return Variant(a.name); },
          [](Account& a, const Variant& v) { a.name = v.ToString(); });
      m.Property<Account>("Balance", [](Account& a) { return Variant(a.balance); });
      m.ObjectProperty<Account>(
          "Owner", [](Account& a) { return Variant(a.owner); },
          [](Account& a, const Variant& v) { a.owner = v.ToObject(); });
      // Deposit(amount, ByRef newBalance)
      m.Method<Account>(
          "Deposit",
          [](Account& a, Args& args) {
            ArgCount(args, 2, 2, "Deposit");
            a.balance += args[0].ToDouble();
            args[1] = Variant(a.balance);
            return Variant(true);
          },
          0b10);
      m.Default("Name");
      return m;
    }();
    return t;
  }
};

TEST(ObjectDispatch, MembersAreFoundByNameWhateverTheCase) {
  auto acct = std::make_shared<Account>();
  EXPECT_EQ(acct->Get("NAME").ToString(), "Acme");
  acct->Let("name", Variant("Globex"));
  EXPECT_EQ(acct->name, "Globex");
  EXPECT_TRUE(acct->HasMember("bAlAnCe"));
  EXPECT_FALSE(acct->HasMember("Missing"));
  EXPECT_EQ(TypeNameOf(Variant(ObjectPtr(acct))), "clsAccount");
}

TEST(ObjectDispatch, ErrorsCarryTheVbNumbers) {
  auto acct = std::make_shared<Account>();
  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t number;
  } cases[] = {
      {"unknown member", [&] { acct->Get("Nope"); }, err::NoSuchMember},
      {"read-only property", [&] { acct->Let("Balance", Variant(1.0)); }, err::WrongArguments},
      {"too many arguments", [&] { acct->Call("Deposit", Args{Variant(1)}); }, err::WrongArguments},
      {"call on Nothing", [&] { CallMember(Variant::Nothing(), "Name"); }, err::ObjectNotSet},
      {"call on a number", [&] { CallMember(Variant(3), "Name"); }, err::ObjectRequired},
  };
  for (auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << " did not raise";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.what;
      EXPECT_FALSE(e.Description().empty()) << c.what;
    }
  }
}

TEST(ObjectDispatch, ByReferenceArgumentsAreWrittenBack) {
  auto acct = std::make_shared<Account>();
  Args args{Variant(25.5), Variant()};
  EXPECT_TRUE(acct->Call("Deposit", args).ToBool());
  EXPECT_DOUBLE_EQ(args[1].ToDouble(), 25.5);
  EXPECT_EQ(acct->ByRefMask("deposit"), 0b10u);
  EXPECT_FALSE(acct->Members().Find("Deposit")->IsByRef(0));
  EXPECT_TRUE(acct->Members().Find("Deposit")->IsByRef(1));
}

TEST(ObjectDispatch, DefaultMemberGivesTheObjectsValue) {
  auto acct = std::make_shared<Account>();
  Variant v{ObjectPtr(acct)};
  EXPECT_EQ(v.ToString(), "Acme");
  EXPECT_TRUE(VbEquals(v, Variant("Acme")));
  // Assigning a value to an object property without Set reaches the default member.
  auto holder = std::make_shared<Account>();
  holder->owner = acct;
  holder->Let("Owner", Variant("Initech"));
  EXPECT_EQ(acct->name, "Initech");
}

TEST(ObjectDispatch, ObjectPropertiesTakeSet) {
  auto acct = std::make_shared<Account>();
  auto other = std::make_shared<Account>();
  LetMember(Variant(ObjectPtr(acct)), "Owner", Variant(ObjectPtr(other)));
  EXPECT_EQ(acct->owner, other);
  EXPECT_TRUE(GetMember(Variant(ObjectPtr(acct)), "Owner").IsObject());
}

TEST(Events, SinksRunInOrderAndCanCancelByReference) {
  EventSource source;
  std::vector<std::string> seen;
  auto c1 = source.On("Write", [&](Args& a) {
    seen.push_back("first");
    a[0] = Variant(true);
  });
  auto c2 = source.Connect("", [&](std::string_view name, Args&) { seen.push_back("any:" + std::string(name)); });
  Args args{Variant(false)};
  source.Raise("write", args);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "any:write"}));
  EXPECT_TRUE(args[0].ToBool());
}

TEST(Events, ASinkDisconnectedDuringTheRaiseIsNotCalled) {
  EventSource source;
  int secondCalls = 0;
  Connection second;
  auto first = source.On("Close", [&](Args&) { second.Disconnect(); });
  second = source.On("Close", [&](Args&) { ++secondCalls; });
  source.Raise("Close");
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(source.SinkCount(), 1u);
}

// Connections of both kinds (a sink of the event's name and arguments, a
// handler of the arguments alone) are ended by disconnecting, by being
// moved over, by their scope, and after their source has gone; the sinks
// left are the ones still called. The sanitizers' build sees any use of a
// source that has gone.
TEST(Events, ConnectionsEndEveryWayAndOutliveTheirSource) {
  auto source = std::make_unique<EventSource>();
  std::vector<std::string> seen;
  Connection named =
      source->Connect("Open", [&](std::string_view event, Args&) { seen.push_back("named:" + std::string(event)); });
  Connection handler = source->On("open", [&](Args&) { seen.push_back("handler"); });
  Connection moved = source->On("Open", [&](Args&) { seen.push_back("moved"); });
  {
    Connection scoped = source->On("Open", [&](Args&) { seen.push_back("scoped"); });
    EXPECT_EQ(source->SinkCount(), 4u);
  }
  EXPECT_EQ(source->SinkCount(), 3u);
  Connection target = std::move(moved);
  EXPECT_FALSE(moved.Connected());
  EXPECT_TRUE(target.Connected());
  source->Raise("OPEN");
  EXPECT_EQ(seen, (std::vector<std::string>{"named:OPEN", "handler", "moved"}));
  target = source->On("Open", [&](Args&) { seen.push_back("replacing"); });
  EXPECT_EQ(source->SinkCount(), 3u) << "the connection moved over ends the one it held";
  handler.Disconnect();
  seen.clear();
  source->Raise("Open");
  EXPECT_EQ(seen, (std::vector<std::string>{"named:Open", "replacing"}));
  source.reset();
  EXPECT_FALSE(named.Connected());
  named.Disconnect();
  EXPECT_FALSE(target.Connected());
}

TEST(Events, NestedRaisesReachEverySink) {
  EventSource source;
  int depth = 0, calls = 0;
  auto c = source.On("PropertyChange", [&](Args&) {
    ++calls;
    if (depth++ < 2) source.Raise("PropertyChange");
  });
  source.Raise("PropertyChange");
  EXPECT_EQ(calls, 3);
}

TEST(Events, ConnectionEndsWithItsScope) {
  EventSource source;
  int calls = 0;
  {
    auto c = source.On("Click", [&](Args&) { ++calls; });
    source.Raise("Click");
  }
  source.Raise("Click");
  EXPECT_EQ(calls, 1);
}

namespace {

// A listener that notes each call and may act on the source while called.
class NotingListener final : public EventListener {
 public:
  NotingListener(std::string name, std::vector<std::string>& seen) : name_(std::move(name)), seen_(seen) {}
  void OnEvent(std::string_view event, Args& args) override {
    seen_.push_back(name_ + ":" + std::string(event));
    if (!args.empty()) args[0] = Variant(name_);
    if (during) during();
  }
  std::function<void()> during;

 private:
  std::string name_;
  std::vector<std::string>& seen_;
};

}  // namespace

// Listeners take their place among the other sinks in connection order,
// write by-reference arguments, are filtered by event name as they are, end
// with their connection, and are passed over once gone (the source holds
// them weakly).
TEST(Events, ListenersRunInConnectionOrderAmongTheOtherSinks) {
  EventSource source;
  std::vector<std::string> seen;
  auto first = std::make_shared<NotingListener>("first", seen);
  auto gone = std::make_shared<NotingListener>("gone", seen);
  auto other = std::make_shared<NotingListener>("other", seen);
  Connection c1 = source.On("Click", [&](Args&) { seen.push_back("handler"); });
  Connection c2 = source.Listen("click", first);
  Connection c3 = source.Listen("Click", gone);
  Connection c4 = source.Listen("Change", other);
  Connection c5 = source.Connect("", [&](std::string_view event, Args& a) {
    seen.push_back("any:" + std::string(event) + "=" + (a.empty() ? std::string() : a[0].ToString()));
  });
  gone.reset();
  EXPECT_EQ(source.SinkCount(), 5u);
  Args args{Variant("none")};
  source.Raise("CLICK", args);
  EXPECT_EQ(seen, (std::vector<std::string>{"handler", "first:CLICK", "any:CLICK=first"}));
  seen.clear();
  c2.Disconnect();
  source.Raise("Change", args);
  EXPECT_EQ(seen, (std::vector<std::string>{"other:Change", "any:Change=other"}));
  EXPECT_EQ(source.SinkCount(), 4u);
}

// A listener that drops the last owner of a later listener (and its
// connection) during the raise: the later one is not called, and the one
// being called lives until it returns (the sanitizers' build sees a use of
// it after it has gone).
TEST(Events, AListenerReleasedDuringTheRaiseIsNotCalled) {
  EventSource source;
  std::vector<std::string> seen;
  auto first = std::make_shared<NotingListener>("first", seen);
  auto second = std::make_shared<NotingListener>("second", seen);
  Connection c1 = source.Listen("Close", first);
  Connection c2 = source.Listen("Close", second);
  first->during = [&] {
    second.reset();
    c2.Disconnect();
    first.reset();
  };
  source.Raise("Close");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:Close"}));
  EXPECT_EQ(source.SinkCount(), 1u);
}

TEST(ProgIds, MissingComponentRaises429AndScopedRegistrationRestores) {
  const std::string id = "Quorvel.TestOnly";
  EXPECT_THROW(
      {
        try {
          CreateObject(id);
        } catch (const AutomationError& e) {
          EXPECT_EQ(e.Number(), err::CannotCreateObject);
          throw;
        }
      },
      AutomationError);
  {
    ScopedProgId reg(id, [] { return std::make_shared<Account>(); });
    EXPECT_EQ(CreateObject("quorvel.testonly")->TypeName(), "clsAccount");
    // An empty path asks for a new instance; a path names a file we cannot bind to.
    EXPECT_EQ(GetObject("", id)->TypeName(), "clsAccount");
    EXPECT_THROW(GetObject("C:\\x.doc", id), AutomationError);
    {
      ScopedProgId removed(id, nullptr);
      EXPECT_FALSE(ProgIdRegistry::Instance().IsRegistered(id));
    }
    EXPECT_TRUE(ProgIdRegistry::Instance().IsRegistered(id));
  }
  EXPECT_FALSE(ProgIdRegistry::Instance().IsRegistered(id));
  EXPECT_THROW(GetObject(id), AutomationError);
}

TEST(Arrays, KeepLowerBoundsAndBehaveAsValues) {
  SafeArray a;
  a.lower = {1, 0};
  a.count = {2, 3};
  a.data.resize(6);
  Variant v(a);
  v.ArrayMut().data[v.AsArray().Offset({2, 1})] = Variant("x");
  Variant copy = v;
  copy.ArrayMut().data[0] = Variant("changed");
  EXPECT_TRUE(v.AsArray().data[0].IsEmpty());
  EXPECT_EQ(v.AsArray().data[3].ToString(), "x");
  EXPECT_EQ(v.AsArray().LBound(1), 1);
  EXPECT_EQ(v.AsArray().UBound(2), 2);
  EXPECT_THROW(v.AsArray().Offset({3, 0}), AutomationError);
  EXPECT_EQ(TypeNameOf(v), "Variant()");
  EXPECT_EQ(static_cast<int>(v.Type()), 0x200C);
}

// Names and keys without case: every byte value, at every place of texts
// of every length around the word size, hashes and compares as its ASCII
// lower case does and as nothing else does.
TEST(NoCaseKeys, EveryByteFoldsOnlyAsciiLetters) {
  const NoCaseHash hash;
  const NoCaseEqual equal;
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); };
  for (std::size_t length : {1U, 7U, 8U, 9U, 16U, 17U}) {
    for (std::size_t at = 0; at < length; at += 3) {
      for (int b = 0; b < 256; ++b) {
        std::string text(length, 'q');
        text[at] = static_cast<char>(b);
        std::string lowered = text;
        lowered[at] = fold(static_cast<unsigned char>(b));
        ASSERT_EQ(hash(text), hash(lowered)) << "byte " << b << " at " << at << " of " << length;
        ASSERT_TRUE(equal(text, lowered)) << b;
        ASSERT_EQ(LowerAscii(text), lowered) << b;
        // A byte that is no ASCII capital equals only itself.
        std::string other = text;
        other[at] = static_cast<char>(b ^ 0x20);
        EXPECT_EQ(equal(text, other), (b | 0x20) >= 'a' && (b | 0x20) <= 'z') << b;
      }
    }
  }
  // Texts that differ hash apart (the map of keys still finds each one).
  std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> keys;
  auto keyOf = [](int i, char pad) {
    std::string key = pad == 'x' ? "Key " : "KEY ";
    key += std::to_string(i);
    key.append(static_cast<std::size_t>(i % 23), pad);
    return key;
  };
  for (int i = 0; i < 2000; ++i) keys.emplace(keyOf(i, 'x'), i);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(keys.at(keyOf(i, 'X')), i);
  EXPECT_EQ(hash(""), hash(std::string_view()));
}

// The index hash of keys: texts equal without case hash alike at every
// place of texts of every length around its blocks of 8, 16 and 32 bytes,
// and keys that differ - long ones sharing long beginnings and ends, as
// entry IDs and a list's entries do - hash apart.
TEST(NoCaseKeys, IndexHashFoldsCaseAndTellsKeysApart) {
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); };
  for (std::size_t length : {1U, 7U, 8U, 15U, 16U, 17U, 31U, 32U, 33U, 47U, 48U, 64U, 65U}) {
    for (std::size_t at = 0; at < length; at += 2) {
      for (int b = 0; b < 256; ++b) {
        std::string text(length, 'Q');
        text[at] = static_cast<char>(b);
        std::string lowered(length, 'q');
        lowered[at] = fold(static_cast<unsigned char>(b));
        ASSERT_EQ(NoCaseKeyHash(text), NoCaseKeyHash(lowered)) << "byte " << b << " at " << at << " of " << length;
      }
    }
  }
  std::unordered_map<std::size_t, std::string> seen;
  auto check = [&](const std::string& key) {
    const auto [it, added] = seen.emplace(NoCaseKeyHash(key), key);
    EXPECT_TRUE(added || it->second == key) << key << " and " << it->second;
  };
  const std::string head(150, 'A');
  const std::string tail(300, 'F');
  for (int i = 0; i < 20000; ++i) {
    check(head + std::to_string(i) + tail);
    check(std::to_string(i) + ";" + head + tail);
    check(head + tail + std::to_string(i));
    // The same text, one byte longer with a zero: padding is not a byte.
    check(std::string(static_cast<std::size_t>(i % 70), 'k') + std::string(static_cast<std::size_t>(i / 70 % 3), '\0'));
  }
  // A byte's 0x20 bit alone decides nothing else: texts differing in more
  // than it hash apart.
  EXPECT_NE(NoCaseKeyHash("0123456789ABCDEF"), NoCaseKeyHash("0123456789ABCDEG"));
  EXPECT_NE(NoCaseKeyHash(std::string(40, 'a')), NoCaseKeyHash(std::string(41, 'a')));
  EXPECT_EQ(NoCaseKeyHash(""), NoCaseKeyHash(std::string_view()));
}

}  // namespace
}  // namespace qv
