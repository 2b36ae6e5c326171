/*
 * Tests finding a folder's messages by a property's value, and finding the type under which a
 * property is stored, through the store's key index. A shared fixture fills one folder with two
 * live messages, a soft-deleted one and a hidden one whose values overlap, so a lookup has to tell
 * them apart; its tests run on three kinds of backing. Further tests compare the quick index probe
 * with a read of the contents and open a restricted table's row twice. The last two edit a closed
 * store file directly, then open it to see an old layout upgraded and an unknown one refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::StoreBuilder;
using testing::TempDir;

constexpr PropTag kIndexCount = MakeTag(0x6110, PT_LONG);
constexpr PropTag kIndexRatio = MakeTag(0x6111, PT_DOUBLE);
// The same id as the next tag, once multi-valued and once scalar: a lookup may name the property
// either way, and the upgrade test moves keys from one tag to the other.
constexpr PropTag kIndexLinks = MakeTag(0x6112, PT_MV_STRING8);
constexpr PropTag kIndexLinkText = MakeTag(0x6112, PT_STRING8);
constexpr PropTag kIndexBytes = MakeTag(0x6113, PT_BINARY);

// Saves before returning, so the values are in the store and the id can be used in expectations.
MessagePtr IndexedMessage(Folder& folder, const std::vector<std::pair<PropTag, PropValue>>& props,
                          bool associated = false) {
  MessagePtr m = folder.CreateMessage(associated);
  for (const auto& [tag, value] : props) m->Set(tag, value);
  m->SaveChanges();
  return m;
}

// In memory, in a file and on the server.
class PropertyIndexTest : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    // A backing that cannot be used here gives its reason and the test is skipped; the members
    // below then stay empty, and the test body does not run.
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    folder = maker.Create(StoreKind::Mailbox)->GetDefaultFolder(DefaultFolder::Contacts);
    // "K1" and "k1" differ only in case, so one message matches the same text twice and must still
    // be found once. The 200 bytes are longer than what a key holds.
    first = IndexedMessage(*folder, {{kIndexCount, PropValue::Long(5)},
                                     {kIndexRatio, PropValue::Double(2.5)},
                                     {kIndexLinks, PropValue::MultiString({"K1", "k2", "k1"})},
                                     {kIndexBytes, PropValue::Binary(Bytes(200, 7))}});
    second = IndexedMessage(*folder, {{kIndexCount, PropValue::Long(7)}, {kIndexLinks, PropValue::MultiString({"K1"})}});
    // Count 5 is held by the first message, this deleted one and the hidden one, so a search for 5
    // in the ordinary contents must give the first alone.
    deleted = IndexedMessage(*folder, {{kIndexCount, PropValue::Long(5)}});
    deleted->Delete(DeleteMode::Soft);
    hidden = IndexedMessage(*folder, {{kIndexCount, PropValue::Long(5)}}, /*associated=*/true);
  }

  // Declared first, hence destroyed last: the folder and the messages are released before the
  // maker of their store.
  testing::StoreMaker maker{GetParam()};
  FolderPtr folder;
  MessagePtr first, second, deleted, hidden;
};

INSTANTIATE_TEST_SUITE_P(Stores, PropertyIndexTest,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(PropertyIndexTest, FindsWhatTheValuesHoldInTheFoldersOrder) {
  Bytes longBytes(200, 7), otherLong(200, 7);
  // Only the last of the 200 bytes differs, beyond the part kept in the key, so the key alone
  // cannot separate the two values.
  otherLong.back() = 8;
  struct IndexCase {
    const char* what;
    PropTag tag;
    PropValue value;
    bool associated;
    // The cases use 0 for no limit: "k1" with 0 gives both holders, with 1 only the first in the
    // folder's order.
    std::size_t limit;
    std::vector<ObjectId> expected;
  };
  // The type counts as part of the value: Long 5 finds the first message, while Double 5.0 under
  // the same tag finds nothing.
  const std::vector<IndexCase> cases = {
      {"a number", kIndexCount, PropValue::Long(5), false, 0, {first->Id()}},
      {"a number of another type is another value", kIndexCount, PropValue::Double(5.0), false, 0, {}},
      {"a real number", kIndexRatio, PropValue::Double(2.5), false, 0, {first->Id()}},
      {"an element of a multi-valued property, once per item, in order", kIndexLinks, PropValue::String("k1"), false, 0,
       {first->Id(), second->Id()}},
      {"the same through the scalar tag", kIndexLinkText, PropValue::String("K1"), false, 0,
       {first->Id(), second->Id()}},
      {"the first of them", kIndexLinks, PropValue::String("K1"), false, 1, {first->Id()}},
      {"an element only one item has", kIndexLinks, PropValue::String("K2"), false, 0, {first->Id()}},
      {"bytes longer than the key are compared in full", kIndexBytes, PropValue::Binary(longBytes), false, 0,
       {first->Id()}},
      {"bytes that differ after the key", kIndexBytes, PropValue::Binary(otherLong), false, 0, {}},
      {"hidden contents apart", kIndexCount, PropValue::Long(5), true, 0, {hidden->Id()}},
      {"nothing", kIndexCount, PropValue::Long(6), false, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folder->FindByProperty(c.tag, c.value, c.associated, c.limit), c.expected) << c.what;
  }
}

// Once restored, the message with count 5 follows the first one; the hidden message with the same
// count stays out.
TEST_P(PropertyIndexTest, ARestoredItemIsFoundAgainInItsNewPlace) {
  folder->Restore(deleted->Id());
  const std::vector<ObjectId> expected = {first->Id(), deleted->Id()};
  EXPECT_EQ(folder->FindByProperty(kIndexCount, PropValue::Long(5)), expected);
}

// The second message held "K1" and is saved with "K3" instead. A key left from the old value would
// still bring it up under "K1".
TEST_P(PropertyIndexTest, ASaveReplacesTheKeysOfAnElementRemoved) {
  second->Set(kIndexLinks, PropValue::MultiString({"K3"}));
  second->SaveChanges();
  const std::vector<ObjectId> onlyFirst = {first->Id()};
  EXPECT_EQ(folder->FindByProperty(kIndexLinks, PropValue::String("K1")), onlyFirst);
  const std::vector<ObjectId> onlySecond = {second->Id()};
  EXPECT_EQ(folder->FindByProperty(kIndexLinks, PropValue::String("k3")), onlySecond);
}

TEST_P(PropertyIndexTest, TheFirstHolderInTheFoldersOrderGivesAPropertysStoredType) {
  // Deleted and hidden messages hold none for the folder's contents.
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexCount)), kIndexCount);
  // Asked by id alone, the folder answers with the tag as stored: the scalar tag's id gives back
  // the multi-valued tag.
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexLinkText)), kIndexLinks);
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexBytes)), kIndexBytes);
  EXPECT_EQ(folder->FirstStoredTag(0x6114), std::nullopt);
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexCount), /*associated=*/true), kIndexCount);
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexRatio), /*associated=*/true), std::nullopt);
  // A later holder of another type does not change the first one's.
  IndexedMessage(*folder, {{MakeTag(0x6114, PT_STRING8), PropValue::String("text")}});
  // Both share one id; the string message comes first in the folder, so its type stands although a
  // number follows.
  IndexedMessage(*folder, {{MakeTag(0x6114, PT_LONG), PropValue::Long(1)}});
  EXPECT_EQ(folder->FirstStoredTag(0x6114), MakeTag(0x6114, PT_STRING8));
  // With both live holders gone, the count is left only on deleted and hidden messages, and the
  // ordinary contents have no stored type for it.
  second->Delete(DeleteMode::Soft);
  first->Delete(DeleteMode::Soft);
  EXPECT_EQ(folder->FirstStoredTag(IdOf(kIndexCount)), std::nullopt);
}

// The probe is coarser than the read: "no keys" settles the matter, while false only means that
// the contents must be read. A property held by a deleted message alone gives false, yet no live
// message has it.
TEST_P(PropertyIndexTest, TheKeyIndexProbeAnswersWhatTheReadOfTheContentsAnswers) {
  FolderPtr elsewhere = folder->GetStore()->GetDefaultFolder(DefaultFolder::Journal);
  struct ProbeCase {
    const char* what;
    std::uint16_t id;
    std::function<void()> write;
    bool noKeys;
  };
  // Each case writes under an id of its own, so what an earlier one left in the folder cannot
  // change a later answer.
  const std::vector<ProbeCase> cases = {
      {"a property no message has", 0x6120, [] {}, true},
      {"one a message of another folder has",
       0x6121, [&] { IndexedMessage(*elsewhere, {{MakeTag(0x6121, PT_LONG), PropValue::Long(1)}}); }, true},
      {"one only a deleted message has",
       0x6122,
       [&] {
         IndexedMessage(*folder, {{MakeTag(0x6122, PT_STRING8), PropValue::String("x")}})->Delete(DeleteMode::Soft);
       },
       false},
      {"one only a hidden message has",
       0x6123, [&] { IndexedMessage(*folder, {{MakeTag(0x6123, PT_LONG), PropValue::Long(2)}}, true); }, false},
      {"one a message moved here has",
       0x6124,
       [&] {
         IndexedMessage(*elsewhere, {{MakeTag(0x6124, PT_BINARY), PropValue::Binary(Bytes(300, 1))}})->MoveTo(*folder);
       },
       false},
      {"one a message moved away had",
       0x6125,
       [&] { IndexedMessage(*folder, {{MakeTag(0x6125, PT_LONG), PropValue::Long(3)}})->MoveTo(*elsewhere); }, true},
      {"a long text, keyed by its start", 0x6126,
       [&] { IndexedMessage(*folder, {{MakeTag(0x6126, PT_STRING8), PropValue::String(std::string(500, 'a'))}}); },
       false},
      {"the body, which has no keys", 0x1000,
       [&] { IndexedMessage(*folder, {{MakeTag(0x1000, PT_STRING8), PropValue::String("body")}}); }, false},
  };
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(folder->HasNoIndexKeys(c.id), c.noKeys) << c.what;
    for (bool hiddenToo : {false, true}) {
      // Whatever the probe said, the answer must equal the one from reading the contents, for
      // ordinary and hidden messages alike.
      EXPECT_EQ(folder->FirstStoredTag(c.id, hiddenToo), folder->ReadFirstStoredTag(c.id, hiddenToo))
          << c.what << (hiddenToo ? ", hidden" : "");
    }
  }
  // The body is read from the contents, not answered by the probe.
  EXPECT_EQ(folder->FirstStoredTag(0x1000), MakeTag(0x1000, PT_STRING8));
}

TEST_P(PropertyIndexTest, TheMessageReadToTestTheFirstRowIsHandedOutOnce) {
  Table t(folder);
  // Only the second message has count 7, so the table has a single row, and that row is the first
  // one tested.
  t.Restrict(Restriction::Prop(kIndexCount, RelOp::EQ, PropValue::Long(7)));
  ASSERT_EQ(t.RowCount(), 1);
  MessagePtr once = t.OpenRow(0);
  MessagePtr again = t.OpenRow(0);
  ASSERT_TRUE(once && again);
  EXPECT_EQ(once->Id(), second->Id());
  EXPECT_EQ(again->Id(), second->Id());
  // With one object shared, a property set by one caller and not yet saved would show up for the
  // other.
  EXPECT_NE(once.get(), again.get()) << "a second caller gets a message of its own";
  EXPECT_EQ(once->Get(kIndexCount)->Int(), 7);
}

// A store file written by the first layout kept the keys of multi-valued
// elements under the multi-valued tag; it is brought to the present layout
// when it is opened, and its items are found as before.
TEST(PropertyIndexUpgrade, AStoreOfTheFirstLayoutIsUpgradedAtOpening) {
  TempDir dir;
  const std::string path = dir.File("first-layout.qvstore");
  ObjectId linked = 0;
  {
    // The store and its folder live only in this block, so they are released before the file is
    // edited; the id outlives them for the checks below.
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    FolderPtr contacts = s->GetDefaultFolder(DefaultFolder::Contacts);
    linked = IndexedMessage(*contacts, {{kIndexLinks, PropValue::MultiString({"A", "B"})},
                                        {kIndexCount, PropValue::Long(3)}})
                 ->Id();
  }
  {
    sql::Db raw(path, sql::Db::Mode::ReadWrite, sql::Failure{});
    // Puts the keys of the elements back under the multi-valued tag, as the first layout had them.
    // Two rows change, one for "A" and one for "B"; the key of the count has another tag and
    // stays.
    sql::Stmt keys(raw, "UPDATE keys SET tag=? WHERE tag=?");
    keys.Bind(1, std::int64_t{kIndexLinks}).Bind(2, std::int64_t{kIndexLinkText});
    keys.Run();
    ASSERT_EQ(raw.Changes(), 2);
    // The version has to go back as well, since the file must present itself as the first layout
    // when it is opened.
    raw.Exec("UPDATE meta SET value=1 WHERE key='version'");
  }
  StorePtr s = Store::Open(path);
  FolderPtr contacts = s->GetDefaultFolder(DefaultFolder::Contacts);
  const std::vector<ObjectId> expected = {linked};
  // The lookup in other case finds "B" through the moved key, and the count shows that keys
  // outside the upgrade still work.
  EXPECT_EQ(contacts->FindByProperty(kIndexLinks, PropValue::String("b")), expected);
  EXPECT_EQ(contacts->FindByProperty(kIndexCount, PropValue::Long(3)), expected);
  sql::Stmt version(s->Db(), "SELECT value FROM meta WHERE key='version'");
  ASSERT_TRUE(version.Step());
  EXPECT_EQ(version.Int(0), layout::kSchemaVersion);
  // 4096 is 0x1000, the multi-valued bit of a property type: PT_MV_STRING8 is 0x101E and
  // PT_STRING8 is 0x001E. No key of the whole store may carry it after the upgrade.
  sql::Stmt multi(s->Db(), "SELECT COUNT(*) FROM keys WHERE (tag & 4096) != 0");
  ASSERT_TRUE(multi.Step());
  EXPECT_EQ(multi.Int(0), 0);
}

TEST(PropertyIndexUpgrade, AnUnknownLayoutIsRefused) {
  TempDir dir;
  const std::string path = dir.File("later-layout.qvstore");
  // The returned store is not kept, so it is released at the end of this statement, before the raw
  // connection opens the file.
  Store::Create(path, StoreKind::PersonalFile);
  {
    sql::Db raw(path, sql::Db::Mode::ReadWrite, sql::Failure{});
    sql::Stmt later(raw, "UPDATE meta SET value=? WHERE key='version'");
    // One past the present version, so the test stays valid when the layout version is raised.
    later.Bind(1, layout::kSchemaVersion + 1);
    later.Run();
  }
  // Opening must raise the corrupt-data error and name the version it found; FAIL reports the case
  // where it returns normally.
  try {
    Store::Open(path);
    FAIL() << "a store of an unknown layout was opened";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::CORRUPT_DATA);
    const std::string said = "unknown layout (version " + std::to_string(layout::kSchemaVersion + 1) + ")";
    EXPECT_NE(e.Description().find(said), std::string::npos) << e.Description();
  }
}

}  // namespace
}  // namespace qv::mapi
