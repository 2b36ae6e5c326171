// A run of folder answers: whether an item lies in one of the user's
// default folders, kept per folder while the run lasts, answers what the
// plain question answers - for items of several folders and stores, after a
// move, and once the run ends, the session's root folder changes or another
// user commits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "addin/runtime/shared_changes.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"

namespace qv::stores {
namespace {

struct RunOthersCommits : runtime::SharedChanges {
  std::uint64_t OthersCommits() const override { return count; }
  std::uint64_t count = 0;
};

class PersonalFolderRunTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  StoreClassification plain{context};
};

TEST_F(PersonalFolderRunTest, KeptAnswersAreThePlainOnes) {
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  auto below = inbox->CreateSubfolder("Projects", "IPF.Note");
  auto tasks = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks);
  const Variant items[] = {SavedItem(inbox, "Direct"), SavedItem(inbox, "Direct too"), SavedItem(below, "Below"),
                           SavedItem(store.root, "Public"), SavedItem(tasks, "Task", "IPM.Task")};
  const std::int32_t types[] = {outlook::olFolderInbox, outlook::olFolderTasks, outlook::olFolderCalendar};
  StoreClassification run{context};
  run.BeginFolderRun();
  for (int round = 0; round < 2; ++round) {
    for (const Variant& item : items) {
      for (std::int32_t type : types) {
        EXPECT_EQ(run.IsPersonalFolder(item, type), plain.IsPersonalFolder(item, type))
            << GetMember(item, "Subject").ToString() << " " << type << " round " << round;
      }
    }
  }
  run.EndFolderRun();
  EXPECT_FALSE(run.FolderRunActive());
}

TEST_F(PersonalFolderRunTest, AMovedItemAnswersForItsNewFolder) {
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  auto below = inbox->CreateSubfolder("Projects", "IPF.Note");
  StoreClassification run{context};
  run.BeginFolderRun();
  Variant item = SavedItem(inbox, "Moving");
  ASSERT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  ASSERT_FALSE(run.IsPersonalFolder(SavedItem(below, "Staying"), outlook::olFolderInbox));
  item = CallMember(item, "Move", {OutlookFolder(below)});
  EXPECT_FALSE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  item = CallMember(item, "Move", {OutlookFolder(inbox)});
  EXPECT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  run.EndFolderRun();
}

// The user's Inbox made another folder in the middle of a run: the kept
// answer stands until something lets go of it, and what lets go of it then
// asks again.
class PersonalFolderRunRelease : public PersonalFolderRunTest {
 protected:
  // Keeps "not in the Inbox" for an item of the folder below the Inbox,
  // then makes that folder the Inbox.
  Variant KeptThenMoved(StoreClassification& run) {
    below_ = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->CreateSubfolder("Projects", "IPF.Note");
    Variant item = SavedItem(below_, "Below");
    EXPECT_FALSE(run.IsPersonalFolder(item, outlook::olFolderInbox));
    store.mailbox->SetDefaultFolder(mapi::DefaultFolder::Inbox, *below_);
    EXPECT_TRUE(plain.IsPersonalFolder(item, outlook::olFolderInbox)) << "the plain question sees the new Inbox";
    EXPECT_FALSE(run.IsPersonalFolder(item, outlook::olFolderInbox)) << "kept while nothing lets go";
    return item;
  }
  mapi::FolderPtr below_;
};

TEST_F(PersonalFolderRunRelease, TheEndOfTheOutermostRun) {
  StoreClassification run{context};
  run.BeginFolderRun();
  run.BeginFolderRun();
  const Variant item = KeptThenMoved(run);
  run.EndFolderRun();
  EXPECT_FALSE(run.IsPersonalFolder(item, outlook::olFolderInbox)) << "the inner run's end keeps it";
  run.EndFolderRun();
  EXPECT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  run.BeginFolderRun();
  EXPECT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox)) << "a new run asks afresh";
  run.EndFolderRun();
}

TEST_F(PersonalFolderRunRelease, AnotherRootFolder) {
  StoreClassification run{context};
  run.BeginFolderRun();
  const Variant item = KeptThenMoved(run);
  general->With("QuorvelFolder", OutlookFolder(store.root));
  EXPECT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  run.EndFolderRun();
}

TEST_F(PersonalFolderRunRelease, AnotherUsersCommit) {
  RunOthersCommits others;
  StoreClassification run{context, &others};
  run.BeginFolderRun();
  const Variant item = KeptThenMoved(run);
  ++others.count;
  EXPECT_TRUE(run.IsPersonalFolder(item, outlook::olFolderInbox));
  run.EndFolderRun();
}

}  // namespace
}  // namespace qv::stores
