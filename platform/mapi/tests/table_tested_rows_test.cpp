// A table tests its restriction on few messages (the candidates the key
// index names, or a small folder) against each message read whole, the
// stored values compared where they lie. Its rows must be those that
// Evaluate picks reading every message property by property, for every
// kind of condition: text typed either way, multi-valued, computed,
// numbers, nested, and a property the message does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

// The first two tags share the id 0x6130 and differ in type alone. Messages below are written with
// the PT_STRING8 one, and one case asks with the PT_UNICODE one, so both ways of reading must find
// the same stored text.
constexpr PropTag kTestedAddress = MakeTag(0x6130, PT_STRING8);
constexpr PropTag kTestedAddressWide = MakeTag(0x6130, PT_UNICODE);
constexpr PropTag kTestedOther = MakeTag(0x6131, PT_STRING8);
constexpr PropTag kTestedList = MakeTag(0x6132, PT_MV_STRING8);
constexpr PropTag kTestedCount = MakeTag(0x6133, PT_LONG);

// The table's answer, in row order. No sort is set, so the ids can be compared directly with those
// gathered in the order of ReadContentIds.
std::vector<ObjectId> TestedListed(const FolderPtr& folder, const Restriction& r) {
  Table t(folder);
  t.Restrict(r);
  std::vector<ObjectId> ids;
  for (long i = 0, n = t.RowCount(); i < n; ++i) ids.push_back(t.RowId(i));
  return ids;
}

// The reference answer: no Table takes part. Evaluate asks the callback for each property it
// needs, and the callback fetches it from the opened message with Get.
std::vector<ObjectId> TestedOneByOne(const FolderPtr& folder, const Restriction& r) {
  std::vector<ObjectId> ids;
  for (const ObjectId id : folder->ReadContentIds()) {
    const MessagePtr m = folder->GetStore()->MessageById(id);
    if (Evaluate(r, [&](PropTag tag) { return m->Get(tag); })) ids.push_back(id);
  }
  return ids;
}

// The value is a single string even when the tag is the multi-valued kTestedList; such a condition
// holds when one element matches.
Restriction TestedEq(PropTag tag, const char* text) {
  return Restriction::Prop(tag, RelOp::EQ, PropValue::String(text));
}

TEST(TableTestedRows, AreTheRowsEvaluateGivesReadingEveryMessage) {
  testing::TempDir dir;
  StorePtr store = Store::Create(dir.File("tested.qvstore"), StoreKind::PersonalFile);
  FolderPtr folder = store->Root()->CreateSubfolder("Tested");
  struct Made {
    const char* address;
    const char* other;
    std::vector<std::string> list;
    int count;
  };
  const Made made[] = {{"a@x.test", "", {"red", "blue"}, 3},
                       {"B@X.TEST", "a@x.test", {}, 7},
                       {"", "b@x.test", {"blue"}, 0},
                       {"c@x.test", "", {"green"}, -1},
                       {"a@x.test", "c@x.test", {}, 12}};
  // An empty text, an empty list or a zero count leaves the property unset instead of storing an
  // empty value. The third message thus has neither address nor count, which lets the conditions
  // meet absent properties.
  for (const Made& m : made) {
    MessagePtr message = folder->CreateMessage();
    message->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
    if (*m.address) message->Set(kTestedAddress, PropValue::String(m.address));
    if (*m.other) message->Set(kTestedOther, PropValue::String(m.other));
    if (!m.list.empty()) message->Set(kTestedList, PropValue::MultiString(m.list));
    if (m.count != 0) message->Set(kTestedCount, PropValue::Long(m.count));
    message->SaveChanges();
  }
  struct Case {
    const char* what;
    Restriction r;
  };
  // The size checks at the end pick cases 0 and 2 by position, so new cases belong after those.
  // Tag 0x6134 is set on no message, which leaves that Or to its Exist branch: the second, third
  // and fifth messages hold kTestedOther.
  const Case cases[] = {
      {"an Or of addresses in two fields",
       Restriction::Or({TestedEq(kTestedAddress, "a@x.test"), TestedEq(kTestedAddress, "b@x.test"),
                        TestedEq(kTestedOther, "c@x.test")})},
      {"the field named wide",
       Restriction::Or({TestedEq(kTestedAddressWide, "B@x.test"), TestedEq(kTestedOther, "x")})},
      {"an element of a list", Restriction::Or({TestedEq(kTestedList, "BLUE"), TestedEq(kTestedAddress, "none")})},
      {"no element of a list", Restriction::Prop(kTestedList, RelOp::NE, PropValue::String("blue"))},
      {"a number and a text", Restriction::And({Restriction::Prop(kTestedCount, RelOp::GT, PropValue::Long(2)),
                                                Restriction::Prop(kTestedAddress, RelOp::GE, PropValue::String("b"))})},
      {"a number compared with a text", Restriction::Prop(kTestedCount, RelOp::EQ, PropValue::String("3"))},
      {"a computed property", Restriction::And({TestedEq(kTestedAddress, "a@x.test"),
                                                Restriction::BitMask(tags::PR_MESSAGE_FLAGS, MSGFLAG_READ, false)})},
      {"a property nobody holds", Restriction::Or({TestedEq(MakeTag(0x6134, PT_STRING8), "a@x.test"),
                                                   Restriction::Exist(kTestedOther)})},
      {"a negation", Restriction::Not(Restriction::Or({TestedEq(kTestedAddress, "a@x.test"),
                                                       TestedEq(kTestedOther, "b@x.test")}))},
      {"an empty Or", Restriction::Or({})},
      {"an empty And", Restriction::And({})},
      {"a part of a text", Restriction::Content(kTestedOther, PropValue::String("@X."), FL_SUBSTRING | FL_IGNORECASE)},
  };
  for (const Case& c : cases) {
    // Order counts as well as membership, since whole vectors are compared. Agreement alone would
    // also pass if both sides came back empty.
    EXPECT_EQ(TestedListed(folder, c.r), TestedOneByOne(folder, c.r)) << c.what;
  }
  EXPECT_EQ(TestedListed(folder, cases[0].r).size(), 3u);
  // "BLUE" matches the lists {"red", "blue"} and {"blue"}, and no address is "none", giving 2.
  EXPECT_EQ(TestedListed(folder, cases[2].r).size(), 2u);
}

}  // namespace
}  // namespace qv::mapi
