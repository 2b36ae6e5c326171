/*
 * Checks the conditions that filter messages, first on a single row in memory and then through
 * tables over a real folder. The first tests hand Evaluate a reader that looks values up by tag,
 * and hold the shortcut EvaluateProperty to the same answers. The table tests run once per kind of
 * store on a folder that SetUp fills with five visible messages and a hidden one, whose counts and
 * links the expected results rely on. They cover sorting, restricting, moving the cursor and
 * lookups by key, where a long text must still be compared in full.
 */
#include <gtest/gtest.h>

#include "platform/mapi/errors.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using R = Restriction;
constexpr PropTag kCount = MakeTag(0x6100, PT_LONG);
constexpr PropTag kLinks = MakeTag(0x6101, PT_MV_STRING8);

// One value of each shape: text, number, list and binary. PR_BODY is left out on purpose of the
// tests that need a missing property, so adding it here would break them.
PropMap Row1() {
  PropMap m;
  m.Set(tags::PR_SUBJECT, PropValue::String("Smith & O'Brien \"Ltd\""));
  m.Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact.Company"));
  m.Set(kCount, PropValue::Long(5));
  m.Set(kLinks, PropValue::MultiString({"K1", "K2"}));
  m.Set(tags::PR_SEARCH_KEY, PropValue::Binary({0xAB, 0xCD}));
  return m;
}

TEST(Restriction, EvaluatesEveryKind) {
  PropMap row = Row1();
  // Holds row by reference, so row must outlive it. An empty answer means that the row lacks the
  // property.
  PropReader read = [&](PropTag t) { return row.Get(t); };
  struct Case {
    const char* what;
    R r;
    bool expected;
  };
  // A missing property makes a comparison false, even NE, while Not turns that false into true; so
  // NE and Not of EQ differ on such a row. On a list, EQ needs one equal element and NE needs
  // none, which is why NE "K1" fails although "K2" differs. The count 5 is binary 101: mask 4 hits
  // a set bit and mask 2 a clear one, and the last argument says whether a hit is wanted.
  const std::vector<Case> cases = {
      {"text equality ignores case", R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::String("smith & o'brien \"ltd\"")), true},
      {"text inequality", R::Prop(tags::PR_SUBJECT, RelOp::NE, PropValue::String("x")), true},
      {"text order", R::Prop(tags::PR_SUBJECT, RelOp::GT, PropValue::String("")), true},
      {"number LT", R::Prop(kCount, RelOp::LT, PropValue::Long(6)), true},
      {"number GE", R::Prop(kCount, RelOp::GE, PropValue::Long(6)), false},
      {"number against double", R::Prop(kCount, RelOp::EQ, PropValue::Double(5.0)), true},
      {"text against number never matches", R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::Long(5)), false},
      {"missing property is false", R::Prop(tags::PR_BODY, RelOp::NE, PropValue::String("x")), false},
      {"not of missing is true", R::Not(R::Prop(tags::PR_BODY, RelOp::EQ, PropValue::String("x"))), true},
      {"exist", R::Exist(tags::PR_SUBJECT), true},
      {"exist missing", R::Exist(tags::PR_BODY), false},
      {"and", R::And({R::Exist(tags::PR_SUBJECT), R::Prop(kCount, RelOp::EQ, PropValue::Long(5))}), true},
      {"or", R::Or({R::Exist(tags::PR_BODY), R::Prop(kCount, RelOp::EQ, PropValue::Long(4))}), false},
      {"substring ignoring case", R::Content(tags::PR_SUBJECT, PropValue::String("O'BRIEN"), FL_SUBSTRING | FL_IGNORECASE), true},
      {"substring with case", R::Content(tags::PR_SUBJECT, PropValue::String("O'BRIEN"), FL_SUBSTRING), false},
      {"prefix", R::Content(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"), FL_PREFIX), true},
      {"full string", R::Content(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"), FL_FULLSTRING), false},
      {"multi-valued: any element", R::Prop(kLinks, RelOp::EQ, PropValue::String("k2")), true},
      {"multi-valued: no element", R::Prop(kLinks, RelOp::EQ, PropValue::String("K3")), false},
      {"multi-valued NE: none equal", R::Prop(kLinks, RelOp::NE, PropValue::String("K1")), false},
      {"multi-valued content", R::Content(kLinks, PropValue::String("2"), FL_SUBSTRING), true},
      {"binary equality", R::Prop(tags::PR_SEARCH_KEY, RelOp::EQ, PropValue::Binary({0xAB, 0xCD})), true},
      {"binary prefix", R::Content(tags::PR_SEARCH_KEY, PropValue::Binary({0xAB}), FL_PREFIX), true},
      {"compare props", R::Compare(kCount, RelOp::EQ, kCount), true},
      {"bitmask", R::BitMask(kCount, 4, true), true},
      {"bitmask zero", R::BitMask(kCount, 2, false), true},
      {"unspecified type finds any", R::Exist(MakeTag(0x6100, PT_UNSPECIFIED)), true},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluate(c.r, read), c.expected) << c.what;
}

TEST(Restriction, APropertyTestOfAValueHeldAnswersAsEvaluate) {
  PropMap row = Row1();
  PropReader read = [&](PropTag t) { return row.Get(t); };
  // The row holds the subject under its own text type; asking for the Unicode type must reach the
  // same value, in Peek as in Get.
  const PropTag unicodeSubject = WithType(tags::PR_SUBJECT, PT_UNICODE);
  const std::vector<R> cases = {
      R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::String("SMITH & O'BRIEN \"LTD\"")),
      R::Prop(unicodeSubject, RelOp::EQ, PropValue::String("smith & o'brien \"ltd\"")),
      R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::String("Smith")),
      R::Prop(tags::PR_SUBJECT, RelOp::LT, PropValue::String("T")),
      R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::Long(5)),
      R::Prop(kCount, RelOp::EQ, PropValue::Double(5.0)),
      R::Prop(kCount, RelOp::GT, PropValue::Long(5)),
      R::Prop(kLinks, RelOp::EQ, PropValue::String("k2")),
      R::Prop(kLinks, RelOp::NE, PropValue::String("K1")),
      R::Prop(kLinks, RelOp::NE, PropValue::String("K3")),
      R::Prop(tags::PR_SEARCH_KEY, RelOp::EQ, PropValue::Binary({0xAB, 0xCD})),
      R::Prop(tags::PR_SEARCH_KEY, RelOp::GT, PropValue::Binary({0xAB})),
  };
  int held = 0, matched = 0;
  for (const R& r : cases) {
    const PropValue* value = row.Peek(r.tag);
    // The value is dereferenced below, so each case has to name a property that Row1 sets.
    ASSERT_NE(value, nullptr) << TagText(r.tag);
    ++held;
    const bool answer = EvaluateProperty(r, *value);
    matched += answer ? 1 : 0;
    EXPECT_EQ(answer, Evaluate(r, read)) << TagText(r.tag);
  }
  // Both answers occur among the cases.
  EXPECT_GT(matched, 0);
  // With the check above, this guards the comparison itself: two evaluators that both gave one
  // constant answer would agree on each case and prove nothing.
  EXPECT_LT(matched, held);
}

TEST(Restriction, FindsTheIndexableTerm) {
  R eq = R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::String("x"));
  // The answer is a pointer to the term inside the restriction itself, not a copy, so it is good
  // only while that restriction lives.
  EXPECT_EQ(eq.IndexableTerm(), &eq);
  R both = R::And({R::Exist(kCount), eq});
  // And may hand on a child's term, since a matching row must satisfy each child. Or may not, as a
  // row can match through the other branch. The term found is the copy held in children, not eq.
  EXPECT_EQ(both.IndexableTerm(), &both.children[1]);
  EXPECT_EQ(R::Or({eq, eq}).IndexableTerm(), nullptr);
  // Equality alone is not enough; the property counts too, and PR_BODY does not qualify.
  EXPECT_EQ(R::Prop(tags::PR_BODY, RelOp::EQ, PropValue::String("x")).IndexableTerm(), nullptr);
  EXPECT_EQ(R::Prop(tags::PR_SUBJECT, RelOp::GT, PropValue::String("x")).IndexableTerm(), nullptr);
}

// In memory, in a file and on the server.
class TableTest : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run, so the null mailbox and folder
    // are not touched.
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    mailbox = maker.Create(StoreKind::Mailbox);
    folder = mailbox->GetDefaultFolder(DefaultFolder::Contacts);
    // The order suits neither sort key, so a sort that did nothing would show. "alpha" and "Alpha"
    // are equal without case but have counts 1 and 5, which lets a second key separate them. Each
    // link ends in a semicolon.
    const std::vector<std::tuple<const char*, int, const char*>> rows = {
        {"Delta", 4, "K1;"}, {"alpha", 1, "K2;K1;"}, {"Charlie", 3, ""}, {"bravo", 2, "K3;"}, {"Alpha", 5, "K2;"}};
    for (const auto& [subject, n, links] : rows) {
      MessagePtr m = folder->CreateMessage();
      m->Set(tags::PR_SUBJECT, PropValue::String(subject));
      m->Set(kCount, PropValue::Long(n));
      testing::SetUserProperty(*m, "qvLinks", links);
      m->SaveChanges();
    }
    testing::AddMessage(*folder, "hidden", "IPM.Quorvel.Sync", true);
  }
  std::vector<std::string> Subjects(Table& t) {
    std::vector<std::string> out;
    // This replaces the table's columns and the loop leaves the cursor at the end, so a caller
    // that needs its own columns or position must set them again.
    t.SetColumns({tags::PR_SUBJECT});
    t.SeekBeginning();
    while (auto row = t.QueryRow()) out.push_back((*row)[0] ? (*row)[0]->Str() : "?");
    return out;
  }
  // Declared before the mailbox and folder, and so destroyed after them.
  testing::StoreMaker maker{GetParam()};
  StorePtr mailbox;
  FolderPtr folder;
};

INSTANTIATE_TEST_SUITE_P(Stores, TableTest,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(TableTest, SortsRestrictsAndCounts) {
  Table t(folder);
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(Subjects(t), (std::vector<std::string>{"Delta", "alpha", "Charlie", "bravo", "Alpha"}));
  t.Sort({{tags::PR_SUBJECT, false}});
  // Equal keys (alpha/Alpha, compared without case) keep the folder's order.
  EXPECT_EQ(Subjects(t), (std::vector<std::string>{"alpha", "Alpha", "bravo", "Charlie", "Delta"}));
  // The flag means descending: among the equal subjects, Alpha with 5 now comes before alpha with
  // 1.
  t.Sort({{tags::PR_SUBJECT, false}, {kCount, true}});
  EXPECT_EQ(Subjects(t), (std::vector<std::string>{"Alpha", "alpha", "bravo", "Charlie", "Delta"}));
  t.Restrict(R::Prop(kCount, RelOp::GE, PropValue::Long(3)));
  EXPECT_EQ(t.RowCount(), 3);
  // A new restriction replaces the one before. Were they combined, alpha with count 1 would still
  // be shut out by GE 3 and only one row would remain.
  t.Restrict(R::Prop(tags::PR_SUBJECT, RelOp::EQ, PropValue::String("ALPHA")));
  EXPECT_EQ(t.RowCount(), 2);
  // With true the table lists the hidden messages instead of the visible ones, not both.
  Table hidden(folder, true);
  EXPECT_EQ(Subjects(hidden), (std::vector<std::string>{"hidden"}));
}

// A key's sole holder is tested on its value, whatever the key index keeps of
// it (a prefix of a long text, the text without case).
TEST_P(TableTest, AKeysSoleHolderIsTestedOnItsWholeValue) {
  // None of the messages from SetUp sets PR_COMMENT, so the message made here is the only one with
  // this key.
  const std::string longText(300, 'a');
  MessagePtr m = folder->CreateMessage();
  m->Set(tags::PR_COMMENT, PropValue::String(longText));
  m->Set(tags::PR_SUBJECT, PropValue::String("Long"));
  m->SaveChanges();
  struct Case {
    const char* what;
    PropTag tag;
    std::string value;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the value itself", tags::PR_COMMENT, longText, {"Long"}},
      {"in another case", tags::PR_COMMENT, std::string(300, 'A'), {"Long"}},
      {"asked as Unicode", WithType(tags::PR_COMMENT, PT_UNICODE), longText, {"Long"}},
      {"the same prefix, longer", tags::PR_COMMENT, longText + "b", {}},
      {"shorter", tags::PR_COMMENT, std::string(299, 'a'), {}},
  };
  // A new table for each case, so no restriction, column set or cursor carries over.
  for (const Case& c : cases) {
    Table t(folder);
    t.Restrict(R::Prop(c.tag, RelOp::EQ, PropValue::String(c.value)));
    EXPECT_EQ(Subjects(t), c.expected) << c.what;
  }
}

TEST_P(TableTest, FindRowMovesTheCursorForwardAndBack) {
  Table t(folder);
  t.Sort({{kCount, false}});
  // The tag of a named property is assigned by the store, so it is looked up by name and cannot be
  // a constant like kCount.
  PropTag links = mailbox->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvLinks"), PT_STRING8, false);
  // The closing semicolon is part of the search, so a longer key such as K10 would not match. By
  // count the rows are alpha, bravo, Charlie, Delta, Alpha, and K1 is held by rows 0 and 3.
  R hasK1 = R::Content(links, PropValue::String("K1;"), FL_SUBSTRING | FL_IGNORECASE);
  ASSERT_TRUE(t.FindRow(hasK1));
  // No columns have been set yet, so this is the table's default set of four.
  EXPECT_EQ(t.GetRow(t.Position()).size(), 4u);
  t.SetColumns({tags::PR_SUBJECT, tags::PR_BODY});
  Row row = t.GetRow(t.Position());
  EXPECT_EQ(row[0]->Str(), "alpha");
  EXPECT_FALSE(row[1]);  // a column the row does not have
  // FindRow tests the row under the cursor first and stops on the match; without the step forward
  // it would find alpha again.
  t.SeekRow(t.Position() + 1);
  ASSERT_TRUE(t.FindRow(hasK1));
  EXPECT_EQ(t.GetRow(t.Position())[0]->Str(), "Delta");
  long at = t.Position();
  t.SeekRow(at + 1);
  // From row 4 only Alpha is left, which has K2 alone. A failed search leaves the cursor where it
  // was, and the backward search then returns from there to row 3.
  EXPECT_FALSE(t.FindRow(hasK1));
  EXPECT_EQ(t.Position(), at + 1);
  ASSERT_TRUE(t.FindRow(hasK1, /*forward=*/false));
  EXPECT_EQ(t.Position(), at);
  EXPECT_THROW(t.GetRow(99), AutomationError);
}

TEST_P(TableTest, IndexLookupFindsUserPropertiesAndSearchKeys) {
  PropTag links = mailbox->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvLinks"), PT_STRING8, false);
  // The lookup ignores case but compares the whole value: "k3;" finds bravo, while "K3" without
  // its semicolon finds nothing.
  EXPECT_EQ(folder->FindByProperty(links, PropValue::String("k3;")).size(), 1u);
  EXPECT_TRUE(folder->FindByProperty(links, PropValue::String("K3")).empty());
  MessagePtr first = folder->Messages().front();
  auto bySearchKey = folder->FindByProperty(tags::PR_SEARCH_KEY, PropValue::Binary(first->SearchKey()));
  ASSERT_EQ(bySearchKey.size(), 1u);
  EXPECT_EQ(bySearchKey[0], first->Id());
  // A moved message is found in its new folder only.
  first->MoveTo(*mailbox->GetDefaultFolder(DefaultFolder::Inbox));
  EXPECT_TRUE(folder->FindByProperty(tags::PR_SEARCH_KEY, PropValue::Binary(first->SearchKey())).empty());
  EXPECT_EQ(mailbox->GetDefaultFolder(DefaultFolder::Inbox)
                ->FindByProperty(tags::PR_SEARCH_KEY, PropValue::Binary(first->SearchKey()))
                .size(),
            1u);
  // A long text is found by its full value although the index keeps a prefix.
  std::string longA(300, 'a'), longB = longA + "b";
  // The two texts share their first 300 characters and differ only in the final "b", so a lookup
  // that trusted a shared prefix would return both messages instead of one.
  for (const auto& s : {longA, longB}) {
    MessagePtr m = folder->CreateMessage();
    m->Set(tags::PR_COMMENT, PropValue::String(s));
    m->SaveChanges();
  }
  EXPECT_EQ(folder->FindByProperty(tags::PR_COMMENT, PropValue::String(longB)).size(), 1u);
}

}  // namespace
}  // namespace qv::mapi
