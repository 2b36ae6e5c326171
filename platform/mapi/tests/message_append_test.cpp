// Message::Append grows a multi-valued property in place: the message must
// end as Set with the whole longer list leaves it - in memory, once saved
// and once read again - and no other copy that shared the values (a kept
// message another reader holds, a copied property map) may change with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propmap.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

// Takes the list by value so that each Bytes can be moved into its element. A caller that passes a
// variable, as the loop in the first test does, keeps its own list and can go on growing it.
PropValue Entries(std::vector<Bytes> entries) {
  std::vector<PropValue> values;
  for (Bytes& b : entries) values.push_back(PropValue::Binary(std::move(b)));
  return PropValue::Multi(PT_BINARY, std::move(values));
}

class MessageAppend : public ::testing::Test {
 protected:
  testing::StoreFixture f = testing::StoreBuilder().Build();
  MessagePtr m = testing::AddMessage(*f.fileRoot, "Appended");
  // Members are initialised in the order declared, and each initialiser here uses the one before
  // it: m needs the folder in f, and this tag is obtained through m. Keep the three in this order.
  const PropTag list = m->NamedTag(NamedProp::Id(psets::PSETID_Common, 0x8585), PT_MV_BINARY, true);
};

TEST_F(MessageAppend, EndsAsTheWholeListSetAtOnceInMemorySavedAndReadAgain) {
  MessagePtr whole = testing::AddMessage(*f.fileRoot, "Set whole");
  std::vector<Bytes> entries;
  for (std::uint8_t i = 1; i <= 5; ++i) {
    // Entry i is i bytes of value i, so entry 3 is 03 03 03. No two entries are alike in length or
    // content, and a lost, repeated or misplaced one breaks the comparison.
    entries.push_back(Bytes(i, i));
    if (i == 1) {
      // The first entry has to be Set, because Append returns false while the property holds no
      // list.
      m->Set(list, Entries(entries));
      continue;
    }
    ASSERT_TRUE(m->Append(list, PropValue::Binary(entries.back()))) << int{i};
    whole->Set(list, Entries(entries));
    ASSERT_TRUE(m->Get(list).has_value());
    EXPECT_TRUE(*m->Get(list) == *whole->Get(list)) << "after entry " << int{i};
    // Saving midway makes entries 4 and 5 appends to a list already stored, so the IsModified
    // check after the loop speaks for those appends and not for the Set that began the list.
    if (i == 3) {
      m->SaveChanges();
      whole->SaveChanges();
    }
  }
  EXPECT_TRUE(m->IsModified()) << "an append is a change to save";
  m->SaveChanges();
  whole->SaveChanges();
  MessagePtr read = f.file->OpenMessage(m->EntryId());
  ASSERT_TRUE(read->Get(list).has_value());
  EXPECT_TRUE(*read->Get(list) == Entries(entries));
  EXPECT_TRUE(*read->Get(list) == *f.file->OpenMessage(whole->EntryId())->Get(list));
}

TEST_F(MessageAppend, ACopyThatSharedTheValuesKeepsItsList) {
  m->Set(list, Entries({{1}, {2}}));
  m->SaveChanges();
  // Read twice: the second read is a copy of what the store keeps.
  MessagePtr first = f.file->OpenMessage(m->EntryId());
  MessagePtr second = f.file->OpenMessage(m->EntryId());
  // The longer list is never saved, so both the message opened earlier and one opened afterwards
  // must still show two entries.
  ASSERT_TRUE(first->Append(list, PropValue::Binary({3})));
  EXPECT_TRUE(*first->Get(list) == Entries({{1}, {2}, {3}}));
  EXPECT_TRUE(*second->Get(list) == Entries({{1}, {2}})) << "another reader's message";
  EXPECT_TRUE(*f.file->OpenMessage(m->EntryId())->Get(list) == Entries({{1}, {2}})) << "the store's";

  PropMap props;
  props.Set(list, Entries({{7}}));
  // The copy has to be taken before the Append, while both maps hold the one-entry list.
  const PropMap copy = props;
  ASSERT_TRUE(props.Append(list, PropValue::Binary({8})));
  EXPECT_TRUE(*props.Get(list) == Entries({{7}, {8}}));
  EXPECT_TRUE(*copy.Get(list) == Entries({{7}})) << "a copied map";
}

TEST_F(MessageAppend, NothingChangesWithoutAListOrWithAnElementOfAnotherType) {
  // Saving first clears the modified state, so the IsModified check below can only be answering
  // for the refused Append.
  m->SaveChanges();
  EXPECT_FALSE(m->Append(list, PropValue::Binary({1}))) << "no list held";
  EXPECT_FALSE(m->Get(list).has_value());
  EXPECT_FALSE(m->IsModified());
  m->Set(list, Entries({{1}}));
  // A missing list is reported by returning false, but an element of the wrong type throws, and
  // the list already held must come through unchanged.
  EXPECT_THROW(m->Append(list, PropValue::String("text")), AutomationError);
  EXPECT_TRUE(*m->Get(list) == Entries({{1}}));
  const PropTag subject = tags::PR_SUBJECT;
  EXPECT_THROW(m->Append(subject, PropValue::String("more")), AutomationError) << "not a list";
  EXPECT_EQ(m->GetString(subject), "Appended");
  EXPECT_THROW(m->Append(tags::PR_ENTRYID, PropValue::Binary({1})), AutomationError) << "a computed property";
}

}  // namespace
}  // namespace qv::mapi
