// A message's property row read back: whatever kind of value the row holds
// (the kind its type writes, or another one a foreign writer left), the
// property reads as SQLite converts the row's value to the type's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"

namespace qv::mapi {
namespace {

struct StoredKindCase {
  const char* name;
  PropTag tag;
  // The row's value as SQL writes it.
  std::string stored;
  PropValue expected;
};

class StoredValueKinds : public ::testing::TestWithParam<StoredKindCase> {};

TEST_P(StoredValueKinds, AReadPropertyHoldsTheRowsValueAsItsTypeTakesIt) {
  const StoredKindCase& c = GetParam();
  testing::TempDir dir;
  const std::string path = dir.File("kinds.qvstore");
  ObjectId id = 0;
  {
    StorePtr store = Store::Create(path, StoreKind::PersonalFile);
    MessagePtr m = store->Root()->CreateSubfolder("Kinds")->CreateMessage();
    m->Set(tags::PR_SUBJECT, PropValue::String("kinds"));
    m->SaveChanges();
    id = m->Id();
  }
  {
    // Another writer's row: the store's own writes never leave it.
    sql::Db raw(path, sql::Db::Mode::ReadWrite, {});
    raw.Exec("INSERT OR REPLACE INTO props(obj, tag, value) VALUES(" + std::to_string(id) + ", " +
             std::to_string(c.tag) + ", " + c.stored + ")");
  }
  StorePtr store = Store::Open(path);
  // Read three times: from the rows, again from the rows (the store then
  // keeps what it read), and from what the store keeps.
  for (int read = 0; read < 3; ++read) {
    const MessagePtr m = store->MessageById(id);
    const auto v = m->Get(c.tag);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.expected) << "read " << read;
    EXPECT_EQ(m->Get(tags::PR_SUBJECT)->Str(), "kinds");
  }
}

constexpr PropTag kLong = MakeTag(0x6601, PT_LONG);
constexpr PropTag kBool = MakeTag(0x6602, PT_BOOLEAN);
constexpr PropTag kTime = MakeTag(0x6603, PT_SYSTIME);
constexpr PropTag kText = MakeTag(0x6604, PT_STRING8);
constexpr PropTag kBytes = MakeTag(0x6605, PT_BINARY);
constexpr PropTag kDouble = MakeTag(0x6606, PT_DOUBLE);

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredValueKinds,
    ::testing::Values(StoredKindCase{"LongAsInteger", kLong, "-7", PropValue::Long(-7)},
                      StoredKindCase{"LongAsText", kLong, "'42'", PropValue::Long(42)},
                      StoredKindCase{"LongAsReal", kLong, "3.75", PropValue::Long(3)},
                      StoredKindCase{"LongAsNull", kLong, "NULL", PropValue::Long(0)},
                      StoredKindCase{"BooleanAsInteger", kBool, "2", PropValue::Boolean(true)},
                      StoredKindCase{"BooleanAsText", kBool, "'0'", PropValue::Boolean(false)},
                      StoredKindCase{"TimeAsReal", kTime, "45000.5", PropValue::Systime(qv::Date{45000.5})},
                      StoredKindCase{"TimeAsInteger", kTime, "45000", PropValue::Systime(qv::Date{45000})},
                      StoredKindCase{"TimeAsText", kTime, "'2.25'", PropValue::Systime(qv::Date{2.25})},
                      StoredKindCase{"TextAsText", kText, "'plain'", PropValue::String("plain")},
                      StoredKindCase{"TextAsEmptyText", kText, "''", PropValue::String("")},
                      StoredKindCase{"TextAsBytes", kText, "x'6869'", PropValue::String("hi")},
                      StoredKindCase{"TextAsNull", kText, "NULL", PropValue::String("")},
                      StoredKindCase{"TextAsReal", kText, "1.5", PropValue::String("1.5")},
                      StoredKindCase{"BytesAsBytes", kBytes, "x'00FF10'", PropValue::Binary({0x00, 0xFF, 0x10})},
                      StoredKindCase{"BytesAsNoBytes", kBytes, "x''", PropValue::Binary({})},
                      StoredKindCase{"BytesAsText", kBytes, "'ab'", PropValue::Binary({0x61, 0x62})},
                      StoredKindCase{"BytesAsNull", kBytes, "NULL", PropValue::Binary({})},
                      StoredKindCase{"DoubleAsReal", kDouble, "-0.125", PropValue::Double(-0.125)},
                      StoredKindCase{"DoubleAsInteger", kDouble, "9", PropValue::Double(9)}),
    [](const ::testing::TestParamInfo<StoredKindCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace qv::mapi
