// Values longer than a page live apart from the keyed property rows. Every
// size reads back as it was written (through the store object, another
// connection, a reopening, a table's column, the property index), a store
// written when every value was in its row reads as it did, and every way
// rows go or are copied (a save, a deletion, a purge, a folder's deletion,
// a copy, a move, a message file, an undone unit of work) leaves each
// value apart owned by exactly one row, and none behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

constexpr std::size_t kApartFrom = layout::kLargeValueBytes;
constexpr PropTag kLargeText = MakeTag(0x6201, PT_STRING8);
constexpr PropTag kLargeList = MakeTag(0x6202, PT_MV_BINARY);

// Bytes that differ from one value to the next, so that a value read from
// another's row shows. Filled through a pointer: the test program is built
// unoptimised, where a call for each of ten million bytes took seconds.
Bytes LargeBytes(std::size_t n, unsigned seed) {
  Bytes b(n);
  std::uint8_t* out = b.data();
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((i * 131 + seed * 7 + i / 251) & 0xFF);
  return b;
}

std::string LargeText(std::size_t n, unsigned seed) {
  // Appended, not a temporary prefixed: GCC 12's -Wrestrict misreads that.
  std::string s = "v";
  s += std::to_string(seed);
  s += ':';
  const std::size_t start = s.size();
  s.resize(n);
  char* out = s.data();
  for (std::size_t i = start; i < n; ++i) out[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
  return s;
}

std::int64_t LargeCount(Store& store, const std::string& sqlText) {
  sql::Stmt st(store.Db(), sqlText, sql::Stmt::Reuse::Once);
  EXPECT_TRUE(st.Step()) << sqlText;
  return st.Int(0);
}

std::int64_t RowsApart(Store& store) { return LargeCount(store, "SELECT count(*) FROM large_values"); }

// Each value apart is the value of exactly one property row of its object,
// no value over the limit stays in its row and none under it goes apart.
void ExpectValuesApartConsistent(Store& store, const std::string& when) {
  EXPECT_EQ(LargeCount(store, "SELECT count(*) FROM large_values l WHERE (SELECT count(*) FROM props p "
                              "WHERE p.obj = l.obj AND p.value = l.id AND typeof(p.value) = 'integer' "
                              "AND ((p.tag & 65535) IN (30, 258) OR (p.tag & 4096) != 0)) != 1"),
            0)
      << when << ": a value apart that no row, or more than one, refers to";
  const std::string limit = std::to_string(kApartFrom);
  EXPECT_EQ(LargeCount(store, "SELECT count(*) FROM props WHERE typeof(value) IN ('text', 'blob') "
                              "AND length(CAST(value AS BLOB)) > " + limit),
            0)
      << when << ": a large value left in its row";
  EXPECT_EQ(LargeCount(store, "SELECT count(*) FROM large_values WHERE length(CAST(value AS BLOB)) <= " + limit), 0)
      << when << ": a short value kept apart";
}

// A message with a text, a binary and a multi-valued property of `n` bytes,
// and an attachment of `n` bytes by value.
struct LargeContent {
  std::string text;
  Bytes data;
  std::vector<PropValue> list;

  LargeContent(std::size_t n, unsigned seed)
      : text(LargeText(n, seed)),
        data(LargeBytes(n, seed + 1)),
        list{PropValue::Binary(LargeBytes(n / 2, seed + 2)), PropValue::Binary(LargeBytes(n - n / 2, seed + 3))} {}

  // The rows of this content that go apart: the text, the list (a count,
  // then each element after its length) and the attachment's data.
  std::int64_t RowsApart() const {
    const std::size_t listBytes = 4 + 8 + data.size();
    return (text.size() > kApartFrom ? 2 : 0) + (listBytes > kApartFrom ? 1 : 0);
  }

  MessagePtr Save(Folder& folder) const {
    MessagePtr m = folder.CreateMessage();
    Put(*m);
    m->SaveChanges();
    return m;
  }

  void Put(Message& m) const {
    m.Set(tags::PR_SUBJECT, PropValue::String("large " + std::to_string(text.size())));
    m.Set(kLargeText, PropValue::String(text));
    m.Set(kLargeList, PropValue::Multi(PT_BINARY, list));
    AttachmentPtr a = m.CreateAttachment();
    a->LoadFromData(data, "data.bin");
  }

  void Expect(Message& m, const std::string& when) const {
    EXPECT_EQ(m.GetString(kLargeText), text) << when;
    const std::optional<PropValue> got = m.Get(kLargeList);
    ASSERT_TRUE(got) << when;
    ASSERT_EQ(got->Values().size(), 2u) << when;
    EXPECT_EQ(got->Values()[0].Bin(), list[0].Bin()) << when;
    EXPECT_EQ(got->Values()[1].Bin(), list[1].Bin()) << when;
    const auto attachments = m.Attachments();
    ASSERT_EQ(attachments.size(), 1u) << when;
    const std::optional<PropValue> stored = attachments[0]->Get(tags::PR_ATTACH_DATA_BIN);
    ASSERT_TRUE(stored) << when;
    EXPECT_EQ(stored->Bin(), data) << when;
  }
};

struct SizeCase {
  const char* what;
  std::size_t bytes;
};

const SizeCase kSizeCases[] = {
    {"empty", 0},
    {"small", 40},
    {"just under the limit", kApartFrom - 13},
    {"at the limit", kApartFrom},
    {"just over the limit", kApartFrom + 1},
    {"1 MiB", std::size_t{1} << 20},
    {"10 MiB", std::size_t{10} << 20},
};

TEST(LargeValues, EverySizeReadsBackThroughAReopeningAndAnotherConnection) {
  TempDir dir;
  const std::string path = dir.File("sizes.qvstore");
  std::vector<std::pair<const SizeCase*, Bytes>> saved;  // the case and its message's entry id
  {
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
    for (const SizeCase& c : kSizeCases) {
      const std::int64_t before = RowsApart(*s);
      const LargeContent content(c.bytes, static_cast<unsigned>(saved.size()));
      MessagePtr m = content.Save(*inbox);
      EXPECT_EQ(RowsApart(*s) - before, content.RowsApart()) << c.what;
      content.Expect(*s->MessageById(m->Id()), std::string(c.what) + ", read again by the store object");
      StorePtr other = Store::Open(path);
      content.Expect(*other->OpenMessage(m->EntryId()), std::string(c.what) + ", read by another connection");
      saved.emplace_back(&c, m->EntryId());
    }
    ExpectValuesApartConsistent(*s, "as saved");
  }
  StorePtr reopened = Store::Open(path);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const LargeContent content(saved[i].first->bytes, static_cast<unsigned>(i));
    content.Expect(*reopened->OpenMessage(saved[i].second), std::string(saved[i].first->what) + ", reopened");
  }
}

// On every backing: a server keeps every value in its row, a file or
// in-memory store keeps the large ones apart; both read back the same.
class LargeValuesOnEveryBacking : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store = maker.Create(StoreKind::Mailbox);
  }
  testing::StoreMaker maker{GetParam()};
  StorePtr store;
};

INSTANTIATE_TEST_SUITE_P(Stores, LargeValuesOnEveryBacking,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(LargeValuesOnEveryBacking, ValuesReadBackAndGoWithTheirMessage) {
  FolderPtr inbox = store->GetDefaultFolder(DefaultFolder::Inbox);
  const LargeContent large(std::size_t{1} << 20, 3);
  const LargeContent small(100, 4);
  MessagePtr big = large.Save(*inbox);
  MessagePtr little = small.Save(*inbox);
  StorePtr other = maker.OpenAgain();
  large.Expect(*other->OpenMessage(big->EntryId()), "the large one, another session");
  small.Expect(*other->OpenMessage(little->EntryId()), "the small one, another session");
  if (store->File()) {
    EXPECT_EQ(RowsApart(*store), large.RowsApart());
    ExpectValuesApartConsistent(*store, "saved");
  }
  other->OpenMessage(big->EntryId())->Delete(DeleteMode::Hard);
  EXPECT_EQ(other->FolderById(inbox->Id())->ContentIds().size(), 1u);
  if (store->File()) {
    EXPECT_EQ(RowsApart(*store), 0);
    EXPECT_EQ(RowsApart(*other), 0);
  }
}

TEST(LargeValues, ATablesColumnAndThePropertyIndexReadValuesApart) {
  TempDir dir;
  StorePtr s = Store::Create(dir.File("columns.qvstore"), StoreKind::PersonalFile);
  FolderPtr folder = s->GetDefaultFolder(DefaultFolder::Contacts);
  // Enough rows for a table walked row after row to read its columns
  // across the folder.
  std::vector<ObjectId> ids;
  for (int i = 0; i < 80; ++i) {
    MessagePtr m = folder->CreateMessage();
    m->Set(tags::PR_SUBJECT, PropValue::String("row " + std::to_string(i)));
    m->Set(kLargeText, PropValue::String(LargeText(i % 2 ? kApartFrom + 100 : 100, static_cast<unsigned>(i))));
    m->SaveChanges();
    ids.push_back(m->Id());
  }
  ASSERT_EQ(RowsApart(*s), 40);
  Table table(folder);
  table.SetColumns({tags::PR_SUBJECT, kLargeText});
  long n = 0;
  while (std::optional<Row> row = table.QueryRow()) {
    const std::size_t expectedBytes = n % 2 ? kApartFrom + 100 : 100;
    ASSERT_TRUE((*row)[1]) << "row " << n;
    EXPECT_EQ((*row)[1]->Str(), LargeText(expectedBytes, static_cast<unsigned>(n))) << "row " << n;
    ++n;
  }
  EXPECT_EQ(n, 80);
  // Longer than an index key: the candidates' values are compared whole.
  const std::string wanted = LargeText(kApartFrom + 100, 7);
  EXPECT_EQ(folder->FindByProperty(kLargeText, PropValue::String(wanted)), std::vector<ObjectId>{ids[7]});
  std::string differsAtTheEnd = wanted;
  differsAtTheEnd.back() = '#';
  EXPECT_EQ(folder->FindByProperty(kLargeText, PropValue::String(differsAtTheEnd)), std::vector<ObjectId>{});
}

// A file as stores were written before: every value in its row, and no
// table of values apart.
void MakeLayoutOfEveryValueInItsRow(const std::string& path) {
  sql::Db raw(path, sql::Db::Mode::ReadWrite, sql::Failure{});
  raw.Exec(
      "UPDATE props SET value = (SELECT l.value FROM large_values l WHERE l.id = props.value) "
      "WHERE typeof(value) = 'integer' AND ((tag & 65535) IN (30, 258) OR (tag & 4096) != 0)");
  raw.Exec("DROP TABLE large_values");
}

TEST(LargeValues, AStoreWithEveryValueInItsRowReadsAndChangesAsBefore) {
  TempDir dir;
  const std::string path = dir.File("inline.qvstore");
  const LargeContent content(std::size_t{1} << 20, 11);
  Bytes id;
  {
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    id = content.Save(*s->GetDefaultFolder(DefaultFolder::Inbox))->EntryId();
    ASSERT_EQ(RowsApart(*s), content.RowsApart());
  }
  MakeLayoutOfEveryValueInItsRow(path);
  StorePtr s = Store::Open(path);
  EXPECT_EQ(RowsApart(*s), 0) << "the table is made, empty, at the opening";
  content.Expect(*s->OpenMessage(id), "written in the rows");
  StorePtr other = Store::Open(path);
  content.Expect(*other->OpenMessage(id), "written in the rows, another connection");

  // A changed value goes apart; a removed attachment takes its row along.
  MessagePtr m = s->OpenMessage(id);
  const std::string changed = LargeText(kApartFrom * 3, 12);
  m->Set(kLargeText, PropValue::String(changed));
  m->DeleteAttachment(m->Attachments()[0]->Number());
  m->SaveChanges();
  EXPECT_EQ(RowsApart(*s), 1);
  EXPECT_EQ(LargeCount(*s, "SELECT count(*) FROM props WHERE length(CAST(value AS BLOB)) > " +
                               std::to_string(kApartFrom)),
            1)
      << "the list, still in its row";
  MessagePtr again = other->OpenMessage(id);
  EXPECT_EQ(again->GetString(kLargeText), changed);
  EXPECT_EQ(again->Get(kLargeList)->Values()[1].Bin(), content.list[1].Bin());
  EXPECT_TRUE(again->Attachments().empty());
  again->Delete(DeleteMode::Hard);
  EXPECT_EQ(RowsApart(*s), 0);
  EXPECT_EQ(LargeCount(*s, "SELECT count(*) FROM props WHERE length(CAST(value AS BLOB)) > 1000"), 0);
}

TEST(LargeValues, AMessageFileOfEitherLayoutReads) {
  TempDir dir;
  StorePtr s = Store::Create(dir.File("source.qvstore"), StoreKind::PersonalFile);
  const LargeContent content(kApartFrom * 5, 21);
  MessagePtr m = content.Save(*s->GetDefaultFolder(DefaultFolder::Inbox));
  const std::string file = dir.File("message.msg");
  m->SaveAsFile(file);
  content.Expect(*Message::ReadFromFile(file), "a message file");
  std::filesystem::copy_file(file, dir.File("inline.msg"));
  MakeLayoutOfEveryValueInItsRow(dir.File("inline.msg"));
  content.Expect(*Message::ReadFromFile(dir.File("inline.msg")), "a message file with every value in its row");
  // Embedded from the file into another message, and saved.
  MessagePtr outer = s->GetDefaultFolder(DefaultFolder::Drafts)->CreateMessage();
  outer->CreateAttachment()->LoadFromFile(dir.File("inline.msg"), ATTACH_EMBEDDED_MSG);
  outer->SaveChanges();
  content.Expect(*s->MessageById(outer->Id())->Attachments()[0]->EmbeddedMessage(), "embedded from the file");
  EXPECT_EQ(RowsApart(*s), 2 * content.RowsApart());
  ExpectValuesApartConsistent(*s, "embedded");
  outer->Delete(DeleteMode::Hard);
  EXPECT_EQ(RowsApart(*s), content.RowsApart());
}

TEST(LargeValues, CopiesMovesAndDeletionsKeepEachValueWithItsRow) {
  TempDir dir;
  StorePtr s = Store::Create(dir.File("moves.qvstore"), StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  FolderPtr drafts = s->GetDefaultFolder(DefaultFolder::Drafts);
  FolderPtr below = inbox->CreateSubfolder("Below");
  StorePtr elsewhere = Store::Create(dir.File("elsewhere.qvstore"), StoreKind::PersonalFile);
  const LargeContent content(kApartFrom * 4, 31);
  const std::int64_t one = content.RowsApart();
  ASSERT_EQ(one, 3);

  MessagePtr original = content.Save(*inbox);
  MessagePtr copy, inBelow;
  auto intact = [&](const MessagePtr& m) { return [&s, &content, &m] { content.Expect(*s->MessageById(m->Id()), "intact"); }; };
  struct Step {
    const char* what;
    std::function<void()> run;
    std::int64_t rowsAfter;
    std::function<void()> check;  // what still reads as it was
  };
  const Step steps[] = {
      {"copied into another folder", [&] { copy = original->CopyTo(*drafts); }, 2 * one, intact(copy)},
      {"copied into another store", [&] { original->CopyTo(*elsewhere->GetDefaultFolder(DefaultFolder::Inbox)); },
       2 * one, intact(original)},
      {"moved", [&] { original->MoveTo(*drafts); }, 2 * one, intact(original)},
      {"the copy's attachment removed", [&] {
         copy->DeleteAttachment(copy->Attachments()[0]->Number());
         copy->SaveChanges();
       },
       2 * one - 1, intact(original)},
      {"the copy's text made short", [&] {
         copy->Set(kLargeText, PropValue::String("short"));
         copy->SaveChanges();
       },
       2 * one - 2, intact(original)},
      {"the copy's list removed", [&] {
         copy->DeleteProp(kLargeList);
         copy->SaveChanges();
       },
       2 * one - 3, intact(original)},
      {"the copy's text made long again", [&] {
         copy->Set(kLargeText, PropValue::String(content.text));
         copy->SaveChanges();
       },
       2 * one - 2, [&] { EXPECT_EQ(s->MessageById(copy->Id())->GetString(kLargeText), content.text); }},
      {"the copy deleted", [&] { copy->Delete(DeleteMode::Hard); }, one, intact(original)},
      {"a copy in a subfolder", [&] { inBelow = original->CopyTo(*below); }, 2 * one, intact(inBelow)},
      {"the original soft-deleted", [&] { original->Delete(DeleteMode::Soft); }, 2 * one, intact(inBelow)},
      {"the original purged", [&] { drafts->Purge(original->Id()); }, one, intact(inBelow)},
      {"the subfolder deleted", [&] { below->Delete(); }, 0, [] {}},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(RowsApart(*s), step.rowsAfter) << step.what;
    ExpectValuesApartConsistent(*s, step.what);
    step.check();
  }
  EXPECT_EQ(RowsApart(*elsewhere), one);
  content.Expect(*elsewhere->GetDefaultFolder(DefaultFolder::Inbox)->Messages().at(0), "the copy in another store");
  ExpectValuesApartConsistent(*elsewhere, "the copy in another store");
}

TEST(LargeValues, AnUndoneUnitOfWorkLeavesNoValueApart) {
  TempDir dir;
  StorePtr s = Store::Create(dir.File("undone.qvstore"), StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  const LargeContent content(kApartFrom * 2, 41);
  MessagePtr kept = content.Save(*inbox);
  {
    UnitOfWork unit(s);
    content.Save(*inbox);
    kept->Set(kLargeText, PropValue::String(LargeText(kApartFrom * 2, 42)));
    kept->SaveChanges();
    EXPECT_EQ(RowsApart(*s), 2 * content.RowsApart());
  }
  EXPECT_EQ(RowsApart(*s), content.RowsApart());
  content.Expect(*s->MessageById(kept->Id()), "after the undone unit");
  ExpectValuesApartConsistent(*s, "after the undone unit");
}

TEST(LargeValues, RepeatedWritesAndDeletionsReuseTheFilesPages) {
  TempDir dir;
  const std::string path = dir.File("cycles.qvstore");
  StorePtr s = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  const LargeContent content(std::size_t{1} << 20, 51);
  auto pages = [&] { return LargeCount(*s, "SELECT page_count FROM pragma_page_count()"); };
  std::int64_t afterFirst = 0;
  for (int cycle = 0; cycle < 5; ++cycle) {
    for (int i = 0; i < 3; ++i) content.Save(*inbox);
    for (const MessagePtr& m : inbox->Messages()) m->Delete(DeleteMode::Hard);
    EXPECT_EQ(RowsApart(*s), 0) << "cycle " << cycle;
    s->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    if (cycle == 0) afterFirst = pages();
  }
  // A cycle writes some 2,300 pages; what its deletions free, the next one
  // takes again (a few pages of the other tables may still split).
  EXPECT_LE(pages(), afterFirst + 8);
  EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(path)),
            (afterFirst + 8) * LargeCount(*s, "SELECT page_size FROM pragma_page_size()"));
}

}  // namespace
}  // namespace qv::mapi
