// A filtered Messages collection hands out the messages its filter already
// read instead of opening them again: every message it gives must be the
// one a fresh open gives, after saves, deletes and moves through this
// store, commits of another connection to the same file, and writes undone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/cdo/tests/linked_journals_fixture.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::cdo {
namespace {

namespace rtags = mapi::tags;

class MessagesRowReads : public testing::LinkedJournalsFixture {
 protected:
  // The journals linked to KEY-A, as the link search filters them.
  Variant Linked() { return LinkedTo("KEY-A;"); }
  // Each message the collection gives, by Item, then For Each, against a
  // fresh open of the same message: its subject and link list.
  void ExpectFresh(const Variant& messages, std::size_t count, const std::string& when) {
    ASSERT_EQ(GetMember(messages, "Count").ToLong(), static_cast<long>(count)) << when;
    std::vector<Variant> given;
    for (long i = 1; i <= static_cast<long>(count); ++i) given.push_back(CallMember(messages, "Item", {Variant::Long(i)}));
    for (const Variant& m : Target(messages).Enumerate()) given.push_back(m);
    for (const Variant& m : given) {
      mapi::MessagePtr fresh = store->OpenMessage(mapi::FromHexId(GetMember(m, "ID").ToString()));
      EXPECT_EQ(GetMember(m, "Subject").ToString(), fresh->Get(rtags::PR_SUBJECT)->Str()) << when;
      EXPECT_EQ(GetMember(CallMember(m, "Fields", {Variant("qvLinks")}), "Value").ToString(), "KEY-A;") << when;
    }
  }
};

TEST_F(MessagesRowReads, EveryMessageGivenIsTheOneAFreshOpenGives) {
  Variant messages = Linked();
  ExpectFresh(messages, 4, "first read");

  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t count;
  };
  auto subjectOf = [&](mapi::Store& through, mapi::ObjectId id, const std::string& subject) {
    mapi::MessagePtr m = through.MessageById(id);
    m->Set(rtags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->SaveChanges();
  };
  const std::vector<Step> steps = {
      {"saved here", [&] { subjectOf(*store, ids[0], "Renamed here"); }, 4},
      {"saved by another connection",
       [&] {
         auto other = mapi::Store::Open(shared);
         subjectOf(*other, ids[3], "Renamed by another");
       },
       4},
      {"deleted here", [&] { store->MessageById(ids[6])->Delete(mapi::DeleteMode::Soft); }, 3},
      {"moved away here", [&] { store->MessageById(ids[9])->MoveTo(*elsewhere); }, 2},
      {"linked by another connection",
       [&] {
         auto other = mapi::Store::Open(shared);
         mapi::MessagePtr m = other->MessageById(ids[1]);
         mapi::testing::SetUserProperty(*m, "qvLinks", "KEY-A;");
         m->SaveChanges();
       },
       3},
      {"renamed and undone",
       [&] {
         {
           sql::Transaction undone(store->Db());
           subjectOf(*store, ids[0], "Never kept");
           // Read inside the write, given out after it was undone.
           EXPECT_EQ(GetMember(messages, "Count").ToLong(), 3);
         }
       },
       3},
  };
  for (const Step& step : steps) {
    step.change();
    ExpectFresh(messages, step.count, step.what);
  }
}

TEST_F(MessagesRowReads, AMessageIsHandedOutOnceAndThenOpenedAgain) {
  Variant messages = Linked();
  Variant first = CallMember(messages, "Item", {Variant::Long(1)});
  LetMember(first, "Subject", Variant("Changed, not saved"));
  Variant again = CallMember(messages, "Item", {Variant::Long(1)});
  EXPECT_EQ(GetMember(again, "Subject").ToString(), "Journal 0") << "a second Item is a message of its own";
  EXPECT_EQ(GetMember(first, "Subject").ToString(), "Changed, not saved");
}

}  // namespace
}  // namespace qv::cdo
