// The mail client's link lists are not keyed in the property index: each
// search by one of them answers what reading every row answers, after
// writes here and through another connection, and a store whose earlier
// layout keyed them opens and answers the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/mapi/client_link_names.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/text.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

constexpr std::uint32_t kClSearchKeys = 0x8584, kClEntryIds = 0x8585, kClNames = 0x8586;
// A property of the system's own, keyed as before.
constexpr PropTag kClOwnList = MakeTag(0x6130, PT_STRING8);

PropTag ClTag(Store& s, std::uint32_t lid, PropType type) {
  return s.TagFromName(NamedProp::Id(psets::PSETID_Common, lid), type, true);
}

PropValue ClBytes(const std::vector<std::string>& texts) {
  std::vector<PropValue> out;
  for (const std::string& t : texts) out.push_back(PropValue::Binary(Bytes(t.begin(), t.end())));
  return PropValue::Multi(PT_BINARY, out);
}

PropValue ClOne(const std::string& text) { return PropValue::Binary(Bytes(text.begin(), text.end())); }

// An item linked to `who` (each "x" gets the id "id-x" and the key "key-x").
MessagePtr ClLinked(Folder& folder, const std::vector<std::string>& who, const std::string& names) {
  Store& s = *folder.GetStore();
  MessagePtr m = folder.CreateMessage();
  std::vector<std::string> ids, keys;
  std::string own;
  for (const std::string& w : who) {
    ids.push_back("id-" + w);
    keys.push_back("key-" + w);
    own += "key-" + w + ";";
  }
  m->Set(ClTag(s, kClEntryIds, PT_MV_BINARY), ClBytes(ids));
  m->Set(ClTag(s, kClSearchKeys, PT_MV_BINARY), ClBytes(keys));
  m->Set(ClTag(s, kClNames, PT_STRING8), PropValue::String(names));
  m->Set(kClOwnList, PropValue::String(own));
  m->SaveChanges();
  return m;
}

std::vector<ObjectId> ClRowByRow(Folder& folder, const Restriction& r) {
  std::vector<ObjectId> out;
  for (ObjectId id : folder.ReadContentIds()) {
    MessagePtr m = folder.GetStore()->MessageById(id);
    if (Evaluate(r, [&](PropTag t) { return m->Get(t); })) out.push_back(id);
  }
  return out;
}

// What FindByProperty answers, read row by row: the items whose value, or
// an element of it, equals `value` (text without regard to case).
std::vector<ObjectId> ClHolders(Folder& folder, PropTag tag, const PropValue& value) {
  std::vector<ObjectId> out;
  const PropTag multi = WithType(tag, static_cast<PropType>(TypeOf(tag) | 0x1000));
  for (ObjectId id : folder.ReadContentIds()) {
    MessagePtr m = folder.GetStore()->MessageById(id);
    auto v = m->Get(tag);
    if (!v) v = m->Get(multi);
    if (!v) continue;
    const std::vector<PropValue> each = v->IsMulti() ? v->Values() : std::vector<PropValue>{*v};
    const bool held = std::any_of(each.begin(), each.end(), [&](const PropValue& e) {
      if (e.Type() == PT_STRING8 && value.Type() == PT_STRING8) return EqualsFolded(e.Str(), value.Str());
      return e == value;
    });
    if (held) out.push_back(id);
  }
  return out;
}

std::vector<ObjectId> ClTableRows(const FolderPtr& folder, const Restriction& r) {
  Table t(folder);
  t.Restrict(r);
  std::vector<ObjectId> out;
  for (long i = 0, n = t.RowCount(); i < n; ++i) out.push_back(t.RowId(i));
  return out;
}

struct ClSearch {
  const char* what;
  Restriction r;
  // Also asked of Folder::FindByProperty (an equality on one value).
  bool byProperty = false;
};

// A search by each link list (the tags as this store maps them).
std::vector<ClSearch> ClSearches(Store& s) {
  using R = Restriction;
  const PropTag ids = ClTag(s, kClEntryIds, PT_MV_BINARY);
  const PropTag keys = ClTag(s, kClSearchKeys, PT_MV_BINARY);
  const PropTag names = ClTag(s, kClNames, PT_STRING8);
  const PropTag idElement = WithType(ids, PT_BINARY);
  const PropTag keyElement = WithType(keys, PT_BINARY);
  return {
      {"an entry id", R::Prop(idElement, RelOp::EQ, ClOne("id-b")), true},
      {"an entry id no item links", R::Prop(idElement, RelOp::EQ, ClOne("id-z")), true},
      {"a search key", R::Prop(keyElement, RelOp::EQ, ClOne("key-c")), true},
      {"the names whole, another case", R::Prop(names, RelOp::EQ, PropValue::String("ann; BOB")), true},
      {"a name in the list", R::Content(names, PropValue::String("; Cy;"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a list of names that opens with one",
       R::Content(names, PropValue::String("Ann;"), FL_PREFIX | FL_IGNORECASE)},
      {"a fragment of a name", R::Content(names, PropValue::String("bo"), FL_SUBSTRING | FL_IGNORECASE)},
      {"an entry id or an entry of the system's list",
       R::Or({R::Prop(idElement, RelOp::EQ, ClOne("id-a")),
              R::Content(kClOwnList, PropValue::String("key-c;"), FL_PREFIX | FL_IGNORECASE)})},
      {"an entry of the system's list and a name",
       R::And({R::Content(kClOwnList, PropValue::String(";key-b;"), FL_SUBSTRING | FL_IGNORECASE),
               R::Content(names, PropValue::String("ann"), FL_SUBSTRING | FL_IGNORECASE)})},
      {"the system's list by an entry", R::Content(kClOwnList, PropValue::String("key-a;"), FL_PREFIX), true},
  };
}

// The keys the index holds for the client's link lists.
long ClListKeys(Store& s) {
  long n = 0;
  for (std::uint32_t lid : kClientLinkLids) {
    const PropTag tag = s.TagFromName(NamedProp::Id(psets::PSETID_Common, lid), PT_UNSPECIFIED, false);
    if (tag == 0) continue;
    sql::Stmt st(s.Db(), "SELECT COUNT(*) FROM keys WHERE tag BETWEEN ? AND ?");
    st.Bind(1, std::int64_t{tag}).Bind(2, std::int64_t{tag | 0xFFFF});
    if (st.Step()) n += static_cast<long>(st.Int(0));
  }
  return n;
}

class ClientLinkKeysTest : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store = maker.Create(StoreKind::PersonalFile);
    inbox = store->GetDefaultFolder(DefaultFolder::Inbox);
    journal = store->GetDefaultFolder(DefaultFolder::Journal);
    made.push_back(ClLinked(*inbox, {"a", "b"}, "Ann; Bob"));
    made.push_back(ClLinked(*inbox, {"b", "c"}, "Bob; Cy; Dee"));
    made.push_back(ClLinked(*inbox, {"c"}, "ANN; bob"));
    made.push_back(ClLinked(*inbox, {}, ""));
    other = maker.OpenAgain();
  }

  void ExpectRowByRow(const std::string& when) {
    for (const StorePtr& s : {store, other}) {
      FolderPtr folder = s->OpenFolder(inbox->EntryId());
      for (const ClSearch& c : ClSearches(*s)) {
        const std::vector<ObjectId> rows = ClRowByRow(*folder, c.r);
        const std::string where = std::string(c.what) + ", " + when + (s == other ? ", the other connection" : "");
        EXPECT_EQ(ClTableRows(folder, c.r), rows) << where;
        if (c.byProperty && c.r.kind == Restriction::Kind::Property) {
          EXPECT_EQ(folder->FindByProperty(c.r.tag, c.r.value), ClHolders(*folder, c.r.tag, c.r.value)) << where;
        }
      }
      // What a view's field resolves to: the first stored tag of each
      // list, which no index key can tell of.
      for (std::uint32_t lid : kClientLinkLids) {
        const std::uint16_t id = IdOf(ClTag(*s, lid, PT_STRING8));
        EXPECT_EQ(folder->FirstStoredTag(id), folder->ReadFirstStoredTag(id)) << when << ", list " << lid;
      }
    }
  }

  testing::StoreMaker maker{GetParam()};
  StorePtr store, other;
  FolderPtr inbox, journal;
  std::vector<MessagePtr> made;
};

INSTANTIATE_TEST_SUITE_P(Stores, ClientLinkKeysTest,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(ClientLinkKeysTest, EachListAnswersAsRowByRowAndHasNoKeys) {
  ExpectRowByRow("as made");
  EXPECT_EQ(ClListKeys(*store), 0);
  EXPECT_FALSE(store->Keyed(ClTag(*store, kClNames, PT_STRING8)));
  EXPECT_TRUE(store->Keyed(kClOwnList));
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"a link added here",
       [&] {
         MessagePtr m = store->MessageById(made[3]->Id());
         m->Set(ClTag(*store, kClEntryIds, PT_MV_BINARY), ClBytes({"id-b"}));
         m->Set(ClTag(*store, kClNames, PT_STRING8), PropValue::String("Bob"));
         m->SaveChanges();
       }},
      {"a list changed by the other connection",
       [&] {
         MessagePtr m = other->OpenMessage(made[0]->EntryId());
         m->Set(ClTag(*other, kClSearchKeys, PT_MV_BINARY), ClBytes({"key-c", "key-a"}));
         m->Set(ClTag(*other, kClNames, PT_STRING8), PropValue::String("Cy; Ann"));
         m->SaveChanges();
       }},
      {"an item made by the other connection",
       [&] { ClLinked(*other->OpenFolder(inbox->EntryId()), {"b", "a"}, "Bob; Ann"); }},
      {"the names dropped here",
       [&] {
         MessagePtr m = store->MessageById(made[1]->Id());
         m->DeleteProp(ClTag(*store, kClNames, PT_STRING8));
         m->SaveChanges();
       }},
      {"an item moved out and back here",
       [&] {
         made[2]->MoveTo(*journal);
         store->MessageById(made[2]->Id())->MoveTo(*inbox);
       }},
  };
  for (const auto& [what, write] : writes) {
    write();
    ExpectRowByRow(std::string("after ") + what);
  }
  EXPECT_EQ(ClListKeys(*store), 0);
}

// The keys the writer of the last layout gave a message's link lists:
// each element under the scalar tag, a text whole and by each entry.
void ClKeyAsBefore(Store& s, ObjectId folder, ObjectId obj) {
  sql::Stmt key(s.Db(), "INSERT INTO keys(folder, tag, key, obj) VALUES(?, ?, ?, ?)");
  auto put = [&](PropTag tag, const PropValue& v) {
    key.Bind(1, std::int64_t{folder}).Bind(2, std::int64_t{tag}).Bind(4, std::int64_t{obj});
    Store::BindIndexKey(key, 3, v);
    key.Run();
  };
  MessagePtr m = s.MessageById(obj);
  for (std::uint32_t lid : {kClEntryIds, kClSearchKeys}) {
    const PropTag tag = ClTag(s, lid, PT_MV_BINARY);
    if (auto v = m->Get(tag)) {
      for (const PropValue& e : v->Values()) put(WithType(tag, PT_BINARY), e);
    }
  }
  const PropTag names = ClTag(s, kClNames, PT_STRING8);
  if (auto v = m->Get(names)) {
    put(names, *v);
    std::vector<std::string> entries;
    std::unordered_set<std::string> seen;
    Store::AppendListEntries(v->Str(), entries, seen);
    for (const std::string& e : entries) put(Store::ListEntryTag(names), PropValue::String(e));
  }
}

// A store file of the last layout: its link lists keyed. It opens in the
// present layout, answers every search as row by row, keeps answering after
// a list changes (whose keys then go), and a program of the last layout
// would refuse it from then on.
TEST(ClientLinkKeysUpgrade, AStoreWhoseListsWereKeyedOpensAndAnswersTheSame) {
  TempDir dir;
  const std::string path = dir.File("keyed-lists.qvstore");
  std::vector<ObjectId> made;
  ObjectId folder = 0;
  {
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
    folder = inbox->Id();
    made.push_back(ClLinked(*inbox, {"a", "b"}, "Ann; Bob")->Id());
    made.push_back(ClLinked(*inbox, {"b", "c"}, "Bob; Cy; Dee")->Id());
    made.push_back(ClLinked(*inbox, {"c"}, "ANN; bob")->Id());
    for (ObjectId id : made) ClKeyAsBefore(*s, folder, id);
    // Per item: its entry ids, its search keys, its names whole and by entry.
    ASSERT_EQ(ClListKeys(*s), (2 + 2 + 1 + 2) + (2 + 2 + 1 + 3) + (1 + 1 + 1 + 2));
  }
  {
    sql::Db raw(path, sql::Db::Mode::ReadWrite, sql::Failure{});
    sql::Stmt older(raw, "UPDATE meta SET value=? WHERE key='version'");
    older.Bind(1, layout::kKeysOfClientLinkLists);
    older.Run();
  }
  StorePtr s = Store::Open(path);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  sql::Stmt version(s->Db(), "SELECT value FROM meta WHERE key='version'");
  ASSERT_TRUE(version.Step());
  EXPECT_EQ(version.Int(0), layout::kSchemaVersion);
  auto expectRowByRow = [&](const std::string& when) {
    for (const ClSearch& c : ClSearches(*s)) {
      const std::vector<ObjectId> rows = ClRowByRow(*inbox, c.r);
      EXPECT_EQ(ClTableRows(inbox, c.r), rows) << c.what << ", " << when;
      if (c.byProperty && c.r.kind == Restriction::Kind::Property) {
        EXPECT_EQ(inbox->FindByProperty(c.r.tag, c.r.value), ClHolders(*inbox, c.r.tag, c.r.value))
            << c.what << ", " << when;
      }
    }
  };
  expectRowByRow("as opened");
  const std::vector<ClSearch> searches = ClSearches(*s);
  const ClSearch& byId = searches.front();
  EXPECT_FALSE(ClHolders(*inbox, byId.r.tag, byId.r.value).empty());
  // A list changed after the opening: its old keys would name the old entries.
  MessagePtr m = s->MessageById(made[0]);
  m->Set(ClTag(*s, kClEntryIds, PT_MV_BINARY), ClBytes({"id-c"}));
  m->Set(ClTag(*s, kClNames, PT_STRING8), PropValue::String("Cy"));
  m->SaveChanges();
  expectRowByRow("after a list changed");
  EXPECT_EQ(ClListKeys(*s), 2 + (2 + 2 + 1 + 3) + (1 + 1 + 1 + 2)) << "the changed lists' keys went, the others' stay";
}

// Whether the store keys a named tag follows the link lists' names as they
// come: made here in a unit that is undone, by another connection, here.
TEST(ClientLinkKeysNames, WhatIsKeyedAnswersAsAFreshStoreAsTheNamesCome) {
  TempDir dir;
  const std::string path = dir.File("names.qvstore");
  const StorePtr store = Store::Create(path, StoreKind::PersonalFile);
  // Every named id the names below may get, and a few more.
  const auto keyedIds = [](Store& s) {
    std::vector<bool> keyed;
    for (std::uint16_t id = 0x8000; id < 0x8000 + 64; ++id) keyed.push_back(s.Keyed(MakeTag(id, PT_STRING8)));
    return keyed;
  };
  const auto expectFresh = [&](const char* when) {
    const std::vector<bool> want = keyedIds(*Store::Open(path));
    // Twice: once read, once perhaps kept.
    EXPECT_EQ(keyedIds(*store), want) << when;
    EXPECT_EQ(keyedIds(*store), want) << when;
  };
  expectFresh("as made");
  {
    sql::Transaction unit(store->Db());
    ClTag(*store, kClNames, PT_STRING8);
    ClTag(*store, kClSearchKeys, PT_MV_BINARY);
    EXPECT_FALSE(store->Keyed(ClTag(*store, kClNames, PT_STRING8)));
  }
  expectFresh("made in a unit that is undone");
  store->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "Another"), PT_STRING8, true);
  expectFresh("another name made here");
  ClTag(*Store::Open(path), kClSearchKeys, PT_MV_BINARY);
  expectFresh("one made by another connection");
  ClTag(*store, kClEntryIds, PT_MV_BINARY);
  expectFresh("one made here");
  ClTag(*store, kClNames, PT_STRING8);
  expectFresh("all made");
  EXPECT_FALSE(store->Keyed(ClTag(*store, kClNames, PT_STRING8)));
}

}  // namespace
}  // namespace qv::mapi
