// A table restricted to several values of properties (addresses searched in
// a batch) lists what testing every message of the folder lists, whether
// or not any message holds the property, and as messages gain it - saved
// through this store object, by another connection, or on a hidden item.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

// Three ids apart, so that a folder can lack one property while holding another; the steps below
// give and take them one at a time.
constexpr PropTag kOrFirstAddress = MakeTag(0x6120, PT_STRING8);
constexpr PropTag kOrSecondAddress = MakeTag(0x6121, PT_STRING8);
constexpr PropTag kOrThirdAddress = MakeTag(0x6122, PT_STRING8);

// Builds seven terms: two tags by three addresses make six, and the third address adds one with a
// single value. A message may satisfy several terms at once and must still be listed once.
Restriction OrOfAddresses() {
  std::vector<Restriction> terms;
  for (const PropTag tag : {kOrFirstAddress, kOrSecondAddress}) {
    for (const char* address : {"a@x.test", "b@x.test", "c@x.test"}) {
      terms.push_back(Restriction::Prop(tag, RelOp::EQ, PropValue::String(address)));
    }
  }
  terms.push_back(Restriction::Prop(kOrThirdAddress, RelOp::EQ, PropValue::String("a@x.test")));
  return Restriction::Or(std::move(terms));
}

// The messages the table lists, in its order.
std::vector<ObjectId> OrListed(const FolderPtr& folder, bool associated) {
  Table t(folder, associated);
  // The restriction goes in before the rows are counted, so RowCount and OpenRow speak of the
  // restricted rows.
  t.Restrict(OrOfAddresses());
  std::vector<ObjectId> ids;
  for (long i = 0, n = t.RowCount(); i < n; ++i) ids.push_back(t.OpenRow(i)->Id());
  return ids;
}

// The same, each message of the folder read and tested.
std::vector<ObjectId> OrTested(const FolderPtr& folder, bool associated) {
  // The reference side: it walks the ids as the folder orders them and evaluates the restriction
  // on the message itself, without a table. The callers compare the two vectors whole, so a
  // difference in order fails as well as a missing or doubled id.
  const Restriction r = OrOfAddresses();
  std::vector<ObjectId> ids;
  for (const ObjectId id : folder->ReadContentIds(associated)) {
    const MessagePtr m = folder->GetStore()->MessageById(id);
    if (Evaluate(r, [&](PropTag tag) { return m->Get(tag); })) ids.push_back(id);
  }
  return ids;
}

// Saves before returning, so the caller gets a message whose row is already in the folder and
// whose entry id other connections can open.
MessagePtr OrMessage(Folder& folder, const std::vector<std::pair<PropTag, std::string>>& props,
                     bool associated = false) {
  MessagePtr m = folder.CreateMessage(associated);
  m->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
  for (const auto& [tag, value] : props) m->Set(tag, PropValue::String(value));
  m->SaveChanges();
  return m;
}

// The steps build on one another: what one leaves in the folder is the start of the next, so their
// order matters.
TEST(OrOfAbsentProperty, ListsWhatTestingEveryMessageListsAsMessagesGainTheProperty) {
  testing::TempDir dir;
  const std::string path = dir.File("or.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  StorePtr theirs = Store::Open(path);
  // A precondition: the key index can tell that the second address is absent only if that property
  // is one the store keys.
  ASSERT_TRUE(mine->Keyed(kOrSecondAddress));
  OrMessage(*contacts, {{kOrFirstAddress, "a@x.test"}});
  const MessagePtr b = OrMessage(*contacts, {{kOrFirstAddress, "B@x.test"}});
  const MessagePtr c = OrMessage(*contacts, {});
  OrMessage(*contacts, {{kOrFirstAddress, "z@x.test"}});
  // The starting state the test is about: two of the three properties in the restriction are known
  // to have no keys in this folder, one of them checked here.
  ASSERT_TRUE(contacts->HasNoIndexKeys(IdOf(kOrSecondAddress)));

  struct OrStep {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<OrStep> steps = {
      {"no message holds the second address", [] {}},
      {"a message given the second address here",
       [&] {
         b->Set(kOrSecondAddress, PropValue::String("c@x.test"));
         b->SaveChanges();
       }},
      {"a message given the second address by another connection",
       [&] {
         // The change goes through the other store object, so an answer kept by the first one from
         // the step before must not hide the message that now has the property.
         const MessagePtr theirC = theirs->OpenMessage(c->EntryId());
         theirC->Set(kOrSecondAddress, PropValue::String("A@X.TEST"));
         theirC->SaveChanges();
       }},
      {"the second address taken away again",
       [&] {
         // Both are opened anew because the second was last saved by the other connection; the
         // object held since the start predates that save.
         for (const MessagePtr& m : {mine->OpenMessage(b->EntryId()), mine->OpenMessage(c->EntryId())}) {
           m->DeleteProp(kOrSecondAddress);
           m->SaveChanges();
         }
       }},
      {"a hidden item given the third address", [&] { OrMessage(*contacts, {{kOrThirdAddress, "a@x.test"}}, true); }},
  };
  for (const auto& step : steps) {
    step.change();
    for (const bool associated : {false, true}) {
      // Asked after each step for both kinds of contents, so the hidden item of the last step must
      // appear in the second list and not in the first.
      EXPECT_EQ(OrListed(contacts, associated), OrTested(contacts, associated))
          << step.what << (associated ? ", hidden items" : "");
    }
  }
  EXPECT_FALSE(OrListed(contacts, false).empty());
}

// The store keeps the probe's answer: it is what the key index answers
// after every write that can give a folder the property or take it away,
// asked once before the write (so an answer is kept) and twice after.
TEST(OrOfAbsentProperty, TheKeptProbeAnswersWhatTheKeyIndexAnswers) {
  testing::TempDir dir;
  const std::string path = dir.File("probe.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr other = mine->GetDefaultFolder(DefaultFolder::Inbox);
  StorePtr theirs = Store::Open(path);
  const MessagePtr plain = OrMessage(*contacts, {{kOrFirstAddress, "a@x.test"}});
  const std::vector<PropTag> asked{kOrFirstAddress, kOrSecondAddress, kOrThirdAddress};
  // ReadNoIndexKeys is the reference here and HasNoIndexKeys the answer under test. A round ends
  // with answers asked for three tags in two folders, which the next step's write may make stale.
  auto check = [&](const char* what) {
    for (const FolderPtr& folder : {contacts, other}) {
      for (const PropTag tag : asked) {
        const bool read = folder->ReadNoIndexKeys(IdOf(tag));
        EXPECT_EQ(folder->HasNoIndexKeys(IdOf(tag)), read) << what << ", " << folder->Name() << ", " << std::hex << tag;
        EXPECT_EQ(folder->HasNoIndexKeys(IdOf(tag)), read) << what << ", asked again";
      }
    }
  };
  // Declared outside the steps because the first one fills it and two later ones use it, so those
  // cannot run before the first.
  MessagePtr holder;
  struct ProbeStep {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<ProbeStep> steps = {
      {"a message given the second address here", [&] { holder = OrMessage(*contacts, {{kOrSecondAddress, "b@x.test"}}); }},
      {"the holder moved into another folder", [&] { holder->MoveTo(*other); }},
      {"another message given the second address by another connection",
       [&] {
         const MessagePtr theirs1 = theirs->OpenMessage(plain->EntryId());
         theirs1->Set(kOrSecondAddress, PropValue::String("c@x.test"));
         theirs1->SaveChanges();
       }},
      {"the second address taken away by another connection",
       [&] {
         const MessagePtr theirs1 = theirs->OpenMessage(plain->EntryId());
         theirs1->DeleteProp(kOrSecondAddress);
         theirs1->SaveChanges();
       }},
      {"the moved holder deleted for good", [&] { mine->OpenMessage(holder->EntryId())->Delete(DeleteMode::Hard); }},
      {"a hidden item given the third address", [&] { OrMessage(*contacts, {{kOrThirdAddress, "a@x.test"}}, true); }},
      {"the third address given in a unit that is undone, asked inside it",
       [&] {
         // Without a Commit the unit is undone when the lambda ends. Inside it the Inbox holds the
         // third address; after it, no longer. An answer kept by the inner check would be wrong in
         // the check that follows the step.
         sql::Transaction unit(mine->Db());
         OrMessage(*other, {{kOrThirdAddress, "z@x.test"}});
         check("inside the undone unit");
       }},
      {"the first address taken away in a unit that is committed",
       [&] {
         // The only holder of the first address loses it, and the unit is committed before the
         // check runs.
         sql::Transaction unit(mine->Db());
         const MessagePtr m = mine->OpenMessage(plain->EntryId());
         m->DeleteProp(kOrFirstAddress);
         m->SaveChanges();
         unit.Commit();
       }},
  };
  // Asks before the first change too, so that the first step already has kept answers to overturn.
  check("at the start");
  for (const auto& step : steps) {
    step.change();
    check(step.what);
  }
  // Fixed end states, besides the comparisons: a hidden item alone is enough for the folder to
  // have keys of the third address.
  EXPECT_FALSE(contacts->HasNoIndexKeys(IdOf(kOrThirdAddress)));
  EXPECT_TRUE(contacts->HasNoIndexKeys(IdOf(kOrFirstAddress)));
}

}  // namespace
}  // namespace qv::mapi
