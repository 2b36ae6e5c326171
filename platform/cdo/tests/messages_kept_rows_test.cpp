// Collections made anew for the same folder, filter and sort share the rows
// the first one read while the store is unchanged: each must list what a
// fresh connection that keeps nothing finds, after saves, deletes and moves
// through this store, commits of another connection, and writes undone.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace ktags = mapi::tags;

class MessagesKeptRows : public testing::LinkedJournalsFixture {
 protected:
  // A new collection of the folder filtered on a link key, sorted by
  // subject when asked.
  Variant Linked(const std::string& key, bool bySubjectDown = false) {
    Variant messages = LinkedTo(key);
    if (bySubjectDown) CallMember(messages, "Sort", {Variant::Long(2), Variant::Long(ktags::PR_SUBJECT)});
    return messages;
  }
  static std::vector<std::string> Listed(const Variant& messages) {
    std::vector<std::string> out;
    const long n = GetMember(messages, "Count").ToLong();
    for (long i = 1; i <= n; ++i) out.push_back(GetMember(CallMember(messages, "Item", {Variant::Long(i)}), "Subject").ToString());
    return out;
  }
  // What a connection that keeps nothing finds: the folder's messages in
  // order whose link list holds the key, each one's subject.
  std::vector<std::string> Plain(const std::string& key, bool bySubjectDown = false) {
    const mapi::StorePtr fresh = mapi::Store::Open(shared);
    const mapi::FolderPtr same = fresh->OpenFolder(folder->EntryId());
    std::vector<std::string> out;
    for (mapi::ObjectId id : same->ContentIds()) {
      const mapi::MessagePtr m = fresh->MessageById(id);
      const mapi::PropTag tag =
          m->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), mapi::PT_STRING8, false);
      if (tag && m->GetString(tag).find(key) != std::string::npos) out.push_back(m->GetString(ktags::PR_SUBJECT));
    }
    if (bySubjectDown) std::stable_sort(out.begin(), out.end(), std::greater<>());
    return out;
  }
  void ExpectPlain(const std::string& when) {
    for (bool sorted : {false, true}) {
      for (const char* key : {"KEY-A;", "KEY-B;"}) {
        const std::vector<std::string> plain = Plain(key, sorted);
        // The first collection reads; the second is given the kept rows.
        EXPECT_EQ(Listed(Linked(key, sorted)), plain) << when << ", " << key << (sorted ? " sorted" : "");
        EXPECT_EQ(Listed(Linked(key, sorted)), plain) << when << ", " << key << (sorted ? " sorted" : "") << " again";
      }
    }
  }
  void Subject(mapi::Store& through, mapi::ObjectId id, const std::string& subject) {
    mapi::MessagePtr m = through.MessageById(id);
    m->Set(ktags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->SaveChanges();
  }
  void Link(mapi::Store& through, mapi::ObjectId id, const std::string& links) {
    mapi::MessagePtr m = through.MessageById(id);
    mapi::testing::SetUserProperty(*m, "qvLinks", links);
    m->SaveChanges();
  }
};

TEST_F(MessagesKeptRows, NewCollectionsListWhatAFreshConnectionFinds) {
  ExpectPlain("first reads");
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"renamed here", [&] { Subject(*store, ids[0], "Z renamed here"); }},
      {"linked here", [&] { Link(*store, ids[1], "KEY-A;"); }},
      {"unlinked by another connection", [&] { Link(*mapi::Store::Open(shared), ids[3], "KEY-C;"); }},
      {"linked by another connection", [&] { Link(*mapi::Store::Open(shared), ids[4], "KEY-B;KEY-A;"); }},
      {"renamed by another connection", [&] { Subject(*mapi::Store::Open(shared), ids[6], "A renamed there"); }},
      {"deleted here", [&] { store->MessageById(ids[9])->Delete(mapi::DeleteMode::Soft); }},
      {"moved away here", [&] { store->MessageById(ids[0])->MoveTo(*elsewhere); }},
      {"made here",
       [&] {
         mapi::MessagePtr m = mapi::testing::AddMessage(*folder, "Journal new");
         mapi::testing::SetUserProperty(*m, "qvLinks", "KEY-A;");
         m->SaveChanges();
       }},
      {"linked and undone",
       [&] {
         sql::Transaction undone(store->Db());
         Link(*store, ids[2], "KEY-A;");
         // Read inside the write: the link not yet undone is listed.
         const std::vector<std::string> inside = Listed(Linked("KEY-A;"));
         EXPECT_NE(std::find(inside.begin(), inside.end(), "Journal 2"), inside.end());
       }},
  };
  for (const Step& step : steps) {
    step.change();
    ExpectPlain(step.what);
  }
}

TEST_F(MessagesKeptRows, AChangedFilterOfAKeptCollectionReadsItsOwnRows) {
  Variant messages = Linked("KEY-A;");
  ASSERT_EQ(Listed(messages), Plain("KEY-A;"));
  CallMember(GetMember(GetMember(messages, "Filter"), "Fields"), "Add",
             {Variant("qvLinks"), Variant::Long(8), Variant("KEY-B;")});
  EXPECT_TRUE(Listed(messages).empty()) << "both keys are asked; no journal holds both";
  LetMember(GetMember(messages, "Filter"), "Or", Variant(true));
  std::vector<std::string> either = Listed(messages);
  EXPECT_EQ(either.size(), ids.size());
  LetMember(GetMember(messages, "Filter"), "Not", Variant(true));
  EXPECT_TRUE(Listed(messages).empty());
  EXPECT_EQ(Listed(Linked("KEY-A;")), Plain("KEY-A;")) << "a new collection is not given the changed filter's rows";
}

}  // namespace
}  // namespace qv::cdo
