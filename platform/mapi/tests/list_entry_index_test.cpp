// The index answers of a table's restriction (whole values and the entries
// of list texts) and the kept first stored tag against what reading every
// row gives, before and after writes through this store object and through
// another connection to the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

// The three tags lie in the id range 0x6120 to 0x612F that KeysOf reads, as do the further ids the
// tests add. A new test property outside that range would go unseen by the key comparisons.
constexpr PropTag kEntryLinks = MakeTag(0x6120, PT_STRING8);
constexpr PropTag kEntryKeys = MakeTag(0x6121, PT_MV_STRING8);
constexpr PropTag kEntryCount = MakeTag(0x6122, PT_LONG);

// 150 characters that differ from a plain run of q only in the last one. A key cut short loses
// that "e", so a match on it, as in the "qqqe" case, needs the stored text itself.
const std::string kLongEntry = std::string(149, 'q') + "e";

// The properties are all set before the one SaveChanges, so they reach the store in a single
// write. The saved object is handed back, and tests go on setting and saving through it.
MessagePtr EntryMessage(Folder& folder, const std::vector<std::pair<PropTag, PropValue>>& props) {
  MessagePtr m = folder.CreateMessage();
  for (const auto& [tag, value] : props) m->Set(tag, value);
  m->SaveChanges();
  return m;
}

// The rows row by row: every message of the folder read and tested.
std::vector<ObjectId> RowByRow(Folder& folder, const Restriction& r) {
  // Uses ReadContentIds rather than ContentIds, because the kept contents are themselves under
  // test further down and must not supply the expected answer.
  std::vector<ObjectId> out;
  for (ObjectId id : folder.ReadContentIds()) {
    MessagePtr m = folder.GetStore()->MessageById(id);
    // Evaluate fetches each property it needs through the callback, so a property the message
    // lacks comes to it as an empty result of Get, not as an empty text.
    if (Evaluate(r, [&](PropTag t) { return m->Get(t); })) out.push_back(id);
  }
  return out;
}

// The counterpart of RowByRow: the same restriction goes through Table, and the rows come out by
// position. The two vectors are compared whole, so the order of rows counts as much as their
// membership.
std::vector<ObjectId> TableRows(const FolderPtr& folder, const Restriction& r) {
  Table t(folder);
  t.Restrict(r);
  std::vector<ObjectId> out;
  for (long i = 0, n = t.RowCount(); i < n; ++i) out.push_back(t.RowId(i));
  return out;
}

// What a list test of the mail client's views compiles to: the entries
// open the list, stand in its middle or end it, or are the whole text.
Restriction ListHolds(PropTag tag, const std::string& entries) {
  // The argument must end in ";", as its last character is cut off for the whole-text test. "k1;"
  // gives equal to "k1", starts with "k1;" or contains ";k1;". The text "x;K1" meets none of the
  // three, since its last entry has no closing ";".
  const std::string bare = entries.substr(0, entries.size() - 1);
  return Restriction::Or({
      Restriction::Prop(tag, RelOp::EQ, PropValue::String(bare)),
      Restriction::Content(tag, PropValue::String(entries), FL_PREFIX | FL_IGNORECASE),
      Restriction::Content(tag, PropValue::String(";" + entries), FL_SUBSTRING | FL_IGNORECASE),
  });
}

// The label is printed when a case fails, and is the only thing that tells one restriction from
// another in the output.
struct RestrictionCase {
  const char* what;
  Restriction r;
};

// The cases mix restrictions that entry keys or whole-text keys can settle with ones that need the
// stored text. Each is only checked for agreement with RowByRow, so a new case needs no expected
// rows, just a label and a restriction.
std::vector<RestrictionCase> EntryCases() {
  using R = Restriction;
  // "k1;" must pass over "k10;k11;", while the bare fragment "k1" must find it. The lone byte 0x89
  // is the second byte of "É" in UTF-8, so that fragment begins in the middle of a character. An
  // empty Or has no term to start from, and the table must still agree with Evaluate.
  return {
      {"an entry that opens, ends or is the list", ListHolds(kEntryLinks, "k1;")},
      {"another entry", ListHolds(kEntryLinks, "K2;")},
      {"an entry that is also a whole text", ListHolds(kEntryLinks, "k3;")},
      {"two entries in a row", ListHolds(kEntryLinks, "k1;k2;")},
      {"an entry no list holds", ListHolds(kEntryLinks, "k9;")},
      {"an entry longer than an index key", ListHolds(kEntryLinks, kLongEntry + ";")},
      {"an entry of a multi-valued property's element", ListHolds(kEntryKeys, "a1;")},
      {"a substring with case", R::Content(kEntryLinks, PropValue::String(";k2;"), FL_SUBSTRING)},
      {"a prefix with case", R::Content(kEntryLinks, PropValue::String("K1;"), FL_PREFIX)},
      {"a whole text", R::Content(kEntryLinks, PropValue::String("k1;k2;"), FL_FULLSTRING | FL_IGNORECASE)},
      {"a substring without a whole entry (read row by row)",
       R::Content(kEntryLinks, PropValue::String("1;k"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a substring whose first entry is empty", R::Content(kEntryLinks, PropValue::String(";;k2;"), FL_SUBSTRING)},
      {"full names, one of them a list", R::Or({R::Prop(kEntryLinks, RelOp::EQ, PropValue::String("k3")),
                                                 R::Prop(kEntryLinks, RelOp::EQ, PropValue::String("X;K1"))})},
      {"an entry and a number", R::And({ListHolds(kEntryLinks, "k1;"),
                                        R::Prop(kEntryCount, RelOp::EQ, PropValue::Long(2))})},
      {"an entry or a term no index answers",
       R::Or({ListHolds(kEntryLinks, "k2;"), R::Prop(kEntryCount, RelOp::GT, PropValue::Long(2))})},
      {"not an entry", R::Not(ListHolds(kEntryLinks, "k1;"))},
      {"a fragment ignoring case, in entries and whole texts",
       R::Content(kEntryLinks, PropValue::String("k1"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a fragment with case", R::Content(kEntryLinks, PropValue::String("K2"), FL_SUBSTRING)},
      {"a fragment past an entry key's end", R::Content(kEntryLinks, PropValue::String("qqqe"), FL_SUBSTRING)},
      {"a fragment past a whole text key's end",
       R::Content(kEntryLinks, PropValue::String("TAIL"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a fragment of an element", R::Content(kEntryKeys, PropValue::String("A1"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a fragment of accented letters", R::Content(kEntryLinks, PropValue::String("CAFÉ"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a fragment that starts inside a character",
       R::Content(kEntryLinks, PropValue::String("\x89"), FL_SUBSTRING | FL_IGNORECASE)},
      {"a fragment as a prefix", R::Content(kEntryLinks, PropValue::String("k1"), FL_PREFIX | FL_IGNORECASE)},
      {"a fragment no text holds", R::Content(kEntryLinks, PropValue::String("k9"), FL_SUBSTRING | FL_IGNORECASE)},
      {"nothing at all", R::Or({})},
  };
}

// A store with list texts of every shape, and a second connection to it: in
// a file and on the server (in memory, the same store object).
class ListEntryIndexTest : public ::testing::TestWithParam<testing::Backing> {
 protected:
  // A backing that cannot be used here gives a reason, and the skip leaves SetUp before any store
  // exists, so the test body does not run on null handles.
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store = maker.Create(StoreKind::PersonalFile);
    contacts = store->GetDefaultFolder(DefaultFolder::Contacts);
    journal = store->GetDefaultFolder(DefaultFolder::Journal);
    using V = PropValue;
    // The tests refer to these messages by their position in made, and expected rows are listed in
    // this order. Inserting one in the middle would shift what each step changes.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("k1;k2;")}, {kEntryCount, V::Long(1)}}));
    // Here k1 is the last entry but has its closing ";", so the ";k1;" term finds it. The capital
    // K2 checks that letter case is ignored.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("K2;k3;k1;")}, {kEntryCount, V::Long(2)}}));
    // A text without ";" is no list, so only the whole-text term of ListHolds can find "k3" here.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("k3")}, {kEntryCount, V::Long(3)}}));
    // The last entry has no closing ";". ListHolds for "k1;" leaves this message out, yet
    // FindByListEntry for "K1" returns it.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("x;K1")}}));
    // Both entries begin with k1 but neither is k1, which catches an entry lookup that compares
    // only the start of a key.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("k10;k11;")}}));
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("z;" + kLongEntry + ";")}}));
    // The list is inside one element of a multi-valued property, next to an element that is no
    // list.
    made.push_back(EntryMessage(*contacts, {{kEntryKeys, V::MultiString({"b;a1;", "c"})}}));
    // Has a number and no list at all. It satisfies the "greater than 2" term with its 4, so an
    // answer built only from entry keys would miss it.
    made.push_back(EntryMessage(*contacts, {{kEntryCount, V::Long(4)}}));
    // 134 characters without a ";", so there is only a whole text to look in, and "tail" begins
    // after 130 of them, behind the part a key holds.
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String(std::string(130, 'w') + "tail")}}));
    made.push_back(EntryMessage(*contacts, {{kEntryLinks, V::String("k4;Café Émile;")}}));
    // Opened once the messages are saved, so both sides start from the same rows and differ only
    // in who makes the later writes.
    other = maker.OpenAgain();
  }

  // Every case answers as row by row, in this store object and the other.
  void ExpectRowByRow(const std::string& when) {
    for (const StorePtr& s : {store, other}) {
      // The folder is opened anew in each store by its entry id, because contacts belongs to the
      // first store and would answer from that one both times.
      FolderPtr folder = s->OpenFolder(contacts->EntryId());
      for (const auto& c : EntryCases()) {
        EXPECT_EQ(TableRows(folder, c.r), RowByRow(*folder, c.r))
            << c.what << ", " << when << (s == other ? ", read by the other connection" : "");
      }
    }
  }

  // Gives a new message object on the other side with what is stored now. Objects in made were
  // loaded earlier and do not stand for the other connection's view.
  MessagePtr OtherCopyOf(const MessagePtr& m) { return other->OpenMessage(m->EntryId()); }

  // Members are destroyed in reverse order: messages first, then folders, then the two stores, and
  // the maker last. Keep it declared ahead of what it created.
  testing::StoreMaker maker{GetParam()};
  StorePtr store, other;
  FolderPtr contacts, journal;
  std::vector<MessagePtr> made;
};

// Runs each TEST_P once per backing and puts the backing's name into the test name, so a failure
// shows at once which kind of store it came from.
INSTANTIATE_TEST_SUITE_P(Stores, ListEntryIndexTest,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(ListEntryIndexTest, AnswersAsRowByRowAfterEveryKindOfWrite) {
  // Asking before the first write also gives both stores the chance to keep what they read, so the
  // steps below test that such answers are renewed.
  ExpectRowByRow("as made");
  // ExpectRowByRow proves only that two ways of reading agree. These fixed ids show that the
  // agreed answer is the right one.
  const std::vector<ObjectId> holders = {made[0]->Id(), made[1]->Id()};
  EXPECT_EQ(TableRows(contacts, ListHolds(kEntryLinks, "k1;")), holders)
      << "the lists that open with it or hold it between two others; not a last entry without its \";\"";
  std::vector<ObjectId> byEntry;
  // FindByListEntry yields pairs, and the second part is the message id. The entry is asked for
  // without ";" and in capitals, and "k10" must not count as a hit.
  for (const auto& h : contacts->FindByListEntry(kEntryLinks, "K1")) byEntry.push_back(h.second);
  const std::vector<ObjectId> withK1 = {made[0]->Id(), made[1]->Id(), made[3]->Id()};
  EXPECT_EQ(byEntry, withK1) << "each list holding the entry, once, in the folder's order";

  // The steps run in order on the same messages and build on each other: the restore needs the
  // soft delete before it. Reordering or removing one changes what the later ones test.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"a list changed here",
       [&] {
         // Takes k1 out, keeps k2 and adds k9, so the case for an entry that no list held now has
         // a row to find.
         made[0]->Set(kEntryLinks, PropValue::String("k2;k9;"));
         made[0]->SaveChanges();
       }},
      {"a list changed by the other connection",
       [&] {
         MessagePtr m = OtherCopyOf(made[4]);
         m->Set(kEntryLinks, PropValue::String("k1;k10;"));
         m->SaveChanges();
       }},
      {"a new item by the other connection",
       [&] { EntryMessage(*other->OpenFolder(contacts->EntryId()), {{kEntryLinks, PropValue::String("q;k3;")}}); }},
      {"a list dropped here",
       [&] {
         made[1]->DeleteProp(kEntryLinks);
         made[1]->SaveChanges();
       }},
      {"an item deleted softly here", [&] { made[3]->Delete(DeleteMode::Soft); }},
      {"an item restored here", [&] { contacts->Restore(made[3]->Id()); }},
      {"an item deleted for good by the other connection", [&] { OtherCopyOf(made[2])->Delete(DeleteMode::Hard); }},
      {"an item moved out here", [&] { made[5]->MoveTo(*journal); }},
      {"an item moved in by the other connection",
       [&] {
         // The message is saved in the journal first and only then moved, so its keys exist under
         // another folder and have to follow it into contacts.
         MessagePtr moved = EntryMessage(*other->OpenFolder(journal->EntryId()),
                                         {{kEntryLinks, PropValue::String("k2;k1;")}});
         moved->MoveTo(*other->OpenFolder(contacts->EntryId()));
       }},
  };
  for (const auto& [what, write] : writes) {
    write();
    ExpectRowByRow(std::string("after ") + what);
  }
}

TEST_P(ListEntryIndexTest, TheKeptFirstStoredTagAndContentsFollowWritesHereAndElsewhere) {
  // No message from SetUp has this id, so the first answer is that there is no tag, and that empty
  // answer must give way too once a holder is saved.
  constexpr std::uint16_t kId = 0x6123;
  auto expectRead = [&](const std::string& when) {
    for (const StorePtr& s : {store, other}) {
      FolderPtr folder = s->OpenFolder(contacts->EntryId());
      // Asked twice: the second answer is the kept one.
      for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(folder->FirstStoredTag(kId), folder->ReadFirstStoredTag(kId))
            << when << (s == other ? ", the other connection" : "") << ", ask " << ask;
        // An id that several messages hold from the start, checked beside the one whose holders
        // come and go.
        EXPECT_EQ(folder->FirstStoredTag(IdOf(kEntryLinks)), folder->ReadFirstStoredTag(IdOf(kEntryLinks))) << when;
        // Normal and hidden messages are separate lists of the folder, so each is compared on its
        // own after every step.
        for (bool hidden : {false, true}) {
          EXPECT_EQ(folder->ContentIds(hidden), folder->ReadContentIds(hidden))
              << when << (s == other ? ", the other connection" : "") << (hidden ? ", hidden" : "") << ", ask " << ask;
        }
      }
    }
  };
  expectRead("none holds it");
  ASSERT_EQ(contacts->FirstStoredTag(kId), std::nullopt);
  // The only holder of the id at this point. It is kept in a variable because a later step removes
  // the property again.
  MessagePtr later = EntryMessage(*contacts, {{MakeTag(kId, PT_LONG), PropValue::Long(1)}});
  expectRead("after a save here");
  ASSERT_EQ(contacts->FirstStoredTag(kId), MakeTag(kId, PT_LONG));

  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"an earlier item given another type by the other connection",
       [&] {
         // From here the id is stored under two types, text on this message and a number on the
         // one named later, so it matters which holder the folder takes as first.
         MessagePtr m = OtherCopyOf(made[2]);
         m->Set(MakeTag(kId, PT_STRING8), PropValue::String("text"));
         m->SaveChanges();
       }},
      {"that item deleted softly here", [&] { store->OpenMessage(made[2]->EntryId())->Delete(DeleteMode::Soft); }},
      {"it restored here", [&] { contacts->Restore(made[2]->Id()); }},
      {"it moved out by the other connection",
       [&] { OtherCopyOf(made[2])->MoveTo(*other->OpenFolder(journal->EntryId())); }},
      {"the last holder's property removed here",
       [&] {
         // The text holder has already been moved to the journal, so this removes the last one in
         // contacts and the answer must fall back to none.
         later->DeleteProp(MakeTag(kId, PT_LONG));
         later->SaveChanges();
       }},
      {"a holder moved in here",
       [&] {
         // Brings the id in under a third type, and by a move rather than by a save in contacts.
         MessagePtr m = EntryMessage(*journal, {{MakeTag(kId, PT_MV_STRING8), PropValue::MultiString({"a"})}});
         m->MoveTo(*contacts);
       }},
      {"the first list holder deleted for good here", [&] { made[0]->Delete(DeleteMode::Hard); }},
      {"a hidden item made by the other connection",
       [&] {
         // The argument true makes the message hidden. It holds the id as well, so it puts both
         // the hidden contents and the first stored tag to the test.
         MessagePtr m = other->OpenFolder(contacts->EntryId())->CreateMessage(true);
         m->Set(MakeTag(kId, PT_LONG), PropValue::Long(9));
         m->SaveChanges();
       }},
      {"a hidden item made here", [&] { contacts->CreateMessage(true)->SaveChanges(); }},
      {"a save that changes no membership here",
       [&] {
         // Only a number changes, so the folder's contents stay the same and whatever is kept of
         // them must still be right.
         made[1]->Set(kEntryCount, PropValue::Long(20));
         made[1]->SaveChanges();
       }},
  };
  for (const auto& [what, write] : writes) {
    write();
    expectRead(std::string("after ") + what);
  }
}

// A message's index keys of the test's properties (ids 0x6120 to 0x612F),
// as (folder, tag, key) in order, read from the key table itself.
std::vector<std::tuple<std::int64_t, std::int64_t, Bytes>> KeysOf(Store& s, ObjectId obj) {
  std::vector<std::tuple<std::int64_t, std::int64_t, Bytes>> out;
  // Goes past the store's own lookups to the rows, so that a leftover or missing key shows even if
  // no query happens to trip over it.
  sql::Stmt st(s.Db(), "SELECT folder, tag, key FROM keys WHERE obj=?");
  st.Bind(1, std::int64_t{obj});
  while (st.Step()) {
    const std::int64_t tag = st.Int(1);
    // The property id is the upper 16 bits of the tag and the type the lower 16. Keys of other ids
    // are left out, since the twin message below is given only properties from this range.
    if ((tag >> 16) < 0x6120 || (tag >> 16) > 0x612F) continue;
    out.emplace_back(st.Int(0), tag, st.Blob(2));
  }
  // The query sets no order, so the rows are sorted to make two messages comparable. Repeated rows
  // are kept and would show up as a difference.
  std::sort(out.begin(), out.end());
  return out;
}

// A save writes only the rows and keys of what changed: after saves of
// every kind, here and by the other connection, the message's keys are
// those of a message made at once with its properties in its folder, and
// its stored properties are what it was given.
TEST_P(ListEntryIndexTest, ASaveInStepsLeavesTheKeysAndRowsOfAWholeWrite) {
  constexpr PropTag kPlain = MakeTag(0x6124, PT_STRING8);
  using V = PropValue;
  // The lambdas below hold m by reference and the steps assign to it, so expectWhole looks at
  // whichever object m is at that time. The message id is what ties them together.
  MessagePtr m = EntryMessage(*contacts, {{kEntryLinks, V::String("a;b;c;")},
                                          {kEntryKeys, V::MultiString({"x;y;", "z"})},
                                          {kEntryCount, V::Long(1)},
                                          {kPlain, V::String("plain text")}});
  auto expectWhole = [&](const std::string& when) {
    MessagePtr now = store->MessageById(m->Id());
    // The folder is taken from the message as now stored, because two of the steps move it and the
    // twin has to be made where the message is.
    FolderPtr folder = store->FolderById(now->ParentId());
    MessagePtr twin = folder->CreateMessage();
    for (std::uint16_t id = 0x6120; id <= 0x612F; ++id) {
      // Only these four types are copied to the twin. A step that stores another type must extend
      // this list and the one further down, or the twin would lack its keys.
      for (PropType t : {PT_STRING8, PT_MV_STRING8, PT_LONG, PT_BINARY}) {
        if (auto v = now->Get(MakeTag(id, t))) twin->Set(MakeTag(id, t), *v);
      }
    }
    // The single save of a new message has nothing earlier to build on, which makes its keys the
    // measure for those left by many small saves.
    twin->SaveChanges();
    auto keys = KeysOf(*store, m->Id());
    auto twinKeys = KeysOf(*store, twin->Id());
    // Two empty lists would be equal, so this keeps the comparison below from passing with nothing
    // in it.
    EXPECT_FALSE(keys.empty()) << when;
    EXPECT_EQ(keys, twinKeys) << when;
    // The folder is part of each key row. After a move, a key that still names the old folder
    // would make that folder's index answer wrongly.
    for (const auto& k : keys) EXPECT_EQ(std::get<0>(k), now->ParentId()) << "a key under another folder, " << when;
    // The twin has the same entries as m and would appear in the folder's answers, so it goes
    // before the rows are compared and before the next step.
    twin->Delete(DeleteMode::Hard);
    ExpectRowByRow(when);
    // The rows written are what another connection reads, what was dropped
    // gone there too.
    MessagePtr there = other->MessageById(m->Id());
    for (std::uint16_t id = 0x6120; id <= 0x612F; ++id) {
      for (PropType t : {PT_STRING8, PT_MV_STRING8, PT_LONG, PT_BINARY}) {
        const auto mine = now->Get(MakeTag(id, t));
        const auto theirs = there->Get(MakeTag(id, t));
        // Checks presence first, so a property dropped on one side but still there on the other is
        // reported, and the values are compared only when both exist.
        EXPECT_EQ(mine.has_value(), theirs.has_value()) << std::hex << id << " " << t << ", " << when;
        if (mine && theirs) {
          EXPECT_TRUE(*mine == *theirs) << std::hex << id << " " << t << ", " << when;
        }
      }
    }
  };
  expectWhole("as made");
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"one property of several changed here",
       [&] {
         m->Set(kEntryCount, V::Long(2));
         m->SaveChanges();
       }},
      {"a list changed by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         o->Set(kEntryLinks, V::String("b;k1;"));
         o->SaveChanges();
       }},
      {"a multi-valued list made a single text of the same id here",
       [&] {
         // The other connection has saved since m was loaded, so m is opened again to start from
         // the stored state. Steps that follow such a write do the same.
         m = store->MessageById(m->Id());
         // The new type is set without deleting the old one first, unlike the later step for
         // 0x612B, which drops the list before it sets the number.
         m->Set(MakeTag(IdOf(kEntryKeys), PT_STRING8), V::String("k2;n;"));
         m->SaveChanges();
       }},
      {"a property dropped here",
       [&] {
         m->DeleteProp(kPlain);
         m->SaveChanges();
       }},
      {"a number made a list of the same id by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         o->Set(MakeTag(IdOf(kEntryCount), PT_STRING8), V::String("k3;7;"));
         o->SaveChanges();
       }},
      {"properties the message never held gained here, a list among them",
       [&] {
         m = store->MessageById(m->Id());
         m->Set(MakeTag(0x6126, PT_STRING8), V::String("k4;g1;g2;"));
         m->Set(MakeTag(0x6127, PT_LONG), V::Long(5));
         m->Set(MakeTag(0x6128, PT_MV_STRING8), V::MultiString({"g3;", "k1"}));
         m->SaveChanges();
       }},
      {"a list gained and another dropped by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         o->DeleteProp(MakeTag(0x6126, PT_STRING8));
         o->Set(MakeTag(0x6129, PT_STRING8), V::String("k5;"));
         o->SaveChanges();
       }},
      {"a dropped list given again here with other entries",
       [&] {
         m = store->MessageById(m->Id());
         // This id last held "k4;g1;g2;" and was then dropped by the other connection. The new
         // list shares g1 with it, so a key wrongly remembered as still present would be missing
         // here.
         m->Set(MakeTag(0x6126, PT_STRING8), V::String("g1;k6;"));
         m->SaveChanges();
       }},
      {"a save that changes nothing here",
       [&] {
         // Nothing is set between loading and saving, so the keys already there must remain as
         // they are.
         m = store->MessageById(m->Id());
         m->SaveChanges();
       }},
      {"moved out here and its list changed there",
       [&] {
         // The list is changed after reopening in the new folder, so both the moved keys and the
         // newly written ones must name the journal.
         m->MoveTo(*journal);
         m = store->MessageById(m->Id());
         m->Set(kEntryLinks, V::String("k1;k2;"));
         m->SaveChanges();
       }},
      {"moved back and changed by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         o->MoveTo(*other->OpenFolder(contacts->EntryId()));
         // Opened again after the move, so that the save starts from the message as it stands in
         // contacts.
         o = other->MessageById(o->Id());
         o->Set(kPlain, V::String("k2;again;"));
         o->SaveChanges();
         m = store->MessageById(o->Id());
       }},
      // A save keeps the keys of the entries a list still holds and of a
      // value whose first bytes stayed: what it keeps and writes must still
      // be the keys of the whole write.
      {"a list grown by an entry here",
       [&] {
         // The list was "k1;k2;", so the keys of k1 and k2 can stay and only k7 is new among the
         // entries.
         m->Set(kEntryLinks, V::String("k1;k2;k7;"));
         m->SaveChanges();
       }},
      {"a list that drops an entry, gains one and repeats one by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         // Against "k1;k2;k7;" this loses k2 and gains k8. K1 folds to the same key as k1, so the
         // entries give three keys, k7, k1 and k8, and not four.
         o->Set(kEntryLinks, V::String("k7;k1;K1;k8;"));
         o->SaveChanges();
         m = store->MessageById(m->Id());
       }},
      {"a list whose entries change only in letter case here",
       [&] {
         // Folded, the entries are still k7, k1 and k8, so their keys are the same although the
         // stored text is not.
         m->Set(kEntryLinks, V::String("K7;k1;K8;"));
         m->SaveChanges();
       }},
      {"a long list changed after its key's first bytes here",
       [&] {
         std::string list;
         // Starting at 100000 keeps each number at six digits, so each entry is 28 characters with
         // its ";" and the list is 336 long, well past the length of a key.
         for (int i = 0; i < 12; ++i) list += "entry-" + std::to_string(100000 + i) + "-of-a-long-list;";
         m->Set(kEntryLinks, V::String(list));
         m->SaveChanges();
         // The first 336 characters stay the same. The whole text's key can remain, but the added
         // entry needs a key of its own.
         m->Set(kEntryLinks, V::String(list + kLongEntry + ";"));
         m->SaveChanges();
         // Replaces the "ist" before the final ";", so the last entry now ends in "-lend". The
         // long entry is gone again as well, since it was never added to this variable.
         list.replace(list.size() - 4, 3, "end");
         m->Set(kEntryLinks, V::String(list));
         m->SaveChanges();
       }},
      {"a list made a plain text by the other connection",
       [&] {
         MessagePtr o = other->MessageById(m->Id());
         // Without a ";" the text has no entries, so the entry keys of the former list have to
         // disappear.
         o->Set(kEntryLinks, V::String("no entries at all"));
         o->SaveChanges();
         m = store->MessageById(m->Id());
       }},
      {"bytes changed after their key's first bytes here",
       [&] {
         Bytes bytes(300, 7);
         m->Set(MakeTag(0x612A, PT_BINARY), V::Binary(bytes));
         m->SaveChanges();
         // Changes only byte 300, behind the part that the key holds. The later change of the
         // first byte does alter the key, so both outcomes are covered.
         bytes.back() = 8;
         m->Set(MakeTag(0x612A, PT_BINARY), V::Binary(bytes));
         m->SaveChanges();
         bytes.front() = 9;
         m->Set(MakeTag(0x612A, PT_BINARY), V::Binary(bytes));
         m->SaveChanges();
       }},
      {"a list made a number of the same id here, a list of lists made bytes by the other connection",
       [&] {
         m->Set(MakeTag(0x612B, PT_STRING8), V::String("k1;l1;"));
         m->Set(MakeTag(0x612C, PT_MV_STRING8), V::MultiString({"l2;k2;", "l3"}));
         m->SaveChanges();
         // The list goes and the number comes under the same id within one save, so the entry keys
         // must go although the id is still in use.
         m->DeleteProp(MakeTag(0x612B, PT_STRING8));
         m->Set(MakeTag(0x612B, PT_LONG), V::Long(3));
         m->SaveChanges();
         MessagePtr o = other->MessageById(m->Id());
         o->DeleteProp(MakeTag(0x612C, PT_MV_STRING8));
         o->Set(MakeTag(0x612C, PT_BINARY), V::Binary(Bytes{1, 2, 3}));
         o->SaveChanges();
         m = store->MessageById(m->Id());
       }},
      {"a number changed and a list given the id of a dropped one here",
       [&] {
         // The id has held the text "k3;7;" since an earlier step, so this gives it a number
         // again.
         m->Set(kEntryCount, V::Long(21));
         m->DeleteProp(kEntryLinks);
         // The same id returns as a multi-valued property in the save that drops the single text.
         // The entry k1 was not in the dropped text and belongs to the new type's keys.
         m->Set(MakeTag(IdOf(kEntryLinks), PT_MV_STRING8), V::MultiString({"k1;k9;", "z"}));
         m->SaveChanges();
       }},
  };
  for (const auto& [what, write] : writes) {
    write();
    expectWhole(std::string("after ") + what);
  }
}

// A folder's stored properties, kept by the store once read, are what a
// fresh read of the folder's rows gives after writes here and by the other
// connection (names, classes, properties dropped, folders deleted).
TEST_P(ListEntryIndexTest, AFoldersKeptPropertiesFollowWritesHereAndElsewhere) {
  const PropTag kClass = tags::PR_CONTAINER_CLASS;
  const PropTag kNote = MakeTag(0x6125, PT_STRING8);
  FolderPtr sub = contacts->CreateSubfolder("Sub");
  auto expectRead = [&](const std::string& when) {
    for (const StorePtr& s : {store, other}) {
      for (const FolderPtr& f : {contacts, sub}) {
        FolderPtr folder = s->OpenFolder(f->EntryId());
        // Loaded once before the two asks, so both answers of the folder are held against the same
        // rows.
        const PropMap fresh = s->LoadProps(folder->Id());
        // Asked twice: the second answer is the kept one.
        for (int ask = 0; ask < 2; ++ask) {
          for (PropTag tag : {tags::PR_DISPLAY_NAME, kClass, kNote}) {
            EXPECT_EQ(folder->Get(tag), fresh.Get(tag))
                << TagText(tag) << ", " << when << (s == other ? ", the other connection" : "") << ", ask " << ask;
          }
        }
      }
    }
  };
  expectRead("as made");
  // Folder properties are set and deleted with no save call after them, unlike those of a message,
  // so each step counts as written when it returns.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"a folder renamed here", [&] { sub->Set(tags::PR_DISPLAY_NAME, PropValue::String("Renamed")); }},
      {"a folder renamed by the other connection",
       [&] { other->OpenFolder(sub->EntryId())->Set(tags::PR_DISPLAY_NAME, PropValue::String("Again")); }},
      {"a property given here", [&] { contacts->Set(kNote, PropValue::String("note")); }},
      {"its class changed by the other connection",
       [&] { other->OpenFolder(contacts->EntryId())->Set(kClass, PropValue::String("IPF.Note")); }},
      {"the property dropped by the other connection",
       [&] { other->OpenFolder(contacts->EntryId())->DeleteProp(kNote); }},
      {"a property dropped here", [&] { sub->DeleteProp(tags::PR_DISPLAY_NAME); }},
      {"an item saved in the folder here",
       [&] { EntryMessage(*contacts, {{kEntryLinks, PropValue::String("k5;")}}); }},
  };
  for (const auto& [what, write] : writes) {
    write();
    expectRead(std::string("after ") + what);
  }
  // A folder deleted and another made in its place by the other connection.
  other->OpenFolder(sub->EntryId())->Delete();
  FolderPtr made = other->OpenFolder(contacts->EntryId())->CreateSubfolder("Made");
  // The first store has read Sub several times but never this folder, so nothing it kept of Sub
  // may answer for the new one.
  FolderPtr seen = store->OpenFolder(made->EntryId());
  EXPECT_EQ(seen->Get(tags::PR_DISPLAY_NAME), PropValue::String("Made"));
}

// The keys of a list's entries: each once, folded and cut to a key's
// length, in the order first met, over the texts of a multi-valued property
// too; a long list with repeated entries the same as a short one.
TEST(ListEntryKeys, EachKeyOnceInTheOrderFirstMetWhateverTheListsLength) {
  // The two differ in letter case and in the character after the key length. Folded and cut they
  // are the same key, so only one of them may be added.
  const std::string longA = std::string(Store::kIndexKeyLength, 'L') + "a";
  const std::string longB = std::string(Store::kIndexKeyLength, 'l') + "b";
  // Both are carried from call to call: seen is what stops an entry of one text from being added
  // again by the next, as with the elements of a multi-valued property.
  std::vector<std::string> entries;
  std::unordered_set<std::string> seen;
  // The empty entry between the two ";" and the second K1 add nothing, and the last entry counts
  // although no ";" follows it. That leaves k1, k2 and the cut key.
  Store::AppendListEntries("K1;k2;;K1;" + longA + ";" + longB, entries, seen);
  // Only k3 is new, and only once, because k2 was met in the first text.
  Store::AppendListEntries("k3;K2;k3", entries, seen);
  Store::AppendListEntries("no list", entries, seen);
  EXPECT_EQ(entries, (std::vector<std::string>{"k1", "k2", std::string(Store::kIndexKeyLength, 'l'), "k3"}));

  std::string list;
  std::vector<std::string> expected;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) {
      const std::string number = std::to_string(i);
      // The second round writes the entries with a capital E. The 6000 entries therefore fold to
      // 2000 keys, in the order of the first round.
      list.append(round == 1 ? "E" : "e").append(number).append(";");
      if (round == 0) expected.push_back(std::string("e").append(number));
    }
  }
  // Both must be emptied together: an entry left in seen would be skipped although the result no
  // longer holds it.
  entries.clear();
  seen.clear();
  Store::AppendListEntries(list, entries, seen);
  EXPECT_EQ(entries, expected);
}

// A store of the layout before list entries were keyed gets their keys when
// it is opened.
TEST(ListEntryIndexUpgrade, AStoreWithoutEntryKeysGetsThemAtOpening) {
  // Declared before the stores, so it is destroyed after them and the file is closed by the time
  // the directory goes.
  TempDir dir;
  const std::string path = dir.File("second-layout.qvstore");
  ObjectId listed = 0, inElement = 0;
  {
    // The block ends the store's handles before the file is opened directly below, so the raw
    // changes are not made beside an open store.
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    FolderPtr contacts = s->GetDefaultFolder(DefaultFolder::Contacts);
    listed = EntryMessage(*contacts, {{kEntryLinks, PropValue::String("k1;k2;")}})->Id();
    inElement = EntryMessage(*contacts, {{kEntryKeys, PropValue::MultiString({"x", "y;k2;"})}})->Id();
  }
  {
    sql::Db raw(path, sql::Db::Mode::ReadWrite, sql::Failure{});
    // Puts the file back into the state without entry keys. The stored properties stay, and the
    // keys must be rebuilt from them.
    raw.Exec("DELETE FROM keys WHERE (tag & 65535) = 3614");
    // Two keys for "k1;k2;" and two for "y;k2;", while "x" is no list and has none. The count
    // proves that the delete really hit the entry keys, so the lookups below cannot pass on old
    // rows.
    ASSERT_EQ(raw.Changes(), 4);
    // The lower version is what tells Open that the file is of the earlier layout.
    raw.Exec("UPDATE meta SET value=2 WHERE key='version'");
  }
  StorePtr s = Store::Open(path);
  FolderPtr contacts = s->GetDefaultFolder(DefaultFolder::Contacts);
  std::vector<ObjectId> found;
  for (const auto& h : contacts->FindByListEntry(kEntryLinks, "k2")) found.push_back(h.second);
  // The other message also has an entry k2, but under another property, so it must not appear
  // here.
  EXPECT_EQ(found, std::vector<ObjectId>{listed});
  found.clear();
  for (const auto& h : contacts->FindByListEntry(kEntryKeys, "K2")) found.push_back(h.second);
  EXPECT_EQ(found, std::vector<ObjectId>{inElement});
  sql::Stmt version(s->Db(), "SELECT value FROM meta WHERE key='version'");
  ASSERT_TRUE(version.Step());
  // The upgrade has to record the new version along with the keys, not just add them.
  EXPECT_EQ(version.Int(0), layout::kSchemaVersion);
}

}  // namespace
}  // namespace qv::mapi
