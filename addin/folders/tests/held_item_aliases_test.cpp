// The aliases of client items asked while a hold lasts: each answer must be
// the one the item gets without a hold (from a model that holds nothing),
// after saves, deletions and moves made through this store object and
// through another connection to the store file, and after the folder set
// is read again; what a hold kept goes with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/tests/folder_aliases_fixture.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

// Compares two models over the same store: one answers item aliases under a hold, the other never
// holds and serves as the reference. Items are changed through this connection, through a second
// one and by changing the folder set, and after each change both models are asked about the same
// items. The number of held folder rows shows when answers are kept and when they are dropped.
class HeldItemAliasesTest : public FolderAliasesTest {
 protected:
  void SetUp() override {
    LayThreeFolders("held-aliases.qvstore");
    // Both models get the same claims, or their answers could differ for reasons other than the
    // hold. The loose folder is claimed by neither, so its items have an empty alias.
    for (FolderModel* m : {&model, &plain}) {
      Claim(*m, "Leads", leads);
      Claim(*m, "Prospects", prospects);
    }
    // The order is fixed, as the expected lists go by position: three leads, one prospect, one
    // loose item.
    for (int i = 0; i < 3; ++i) items.push_back(SavedItem(leads, "Lead " + std::to_string(i)));
    items.push_back(SavedItem(prospects, "Prospect"));
    items.push_back(SavedItem(loose, "Loose"));
    // A second store object on the same file plays the other connection.
    theirs = mapi::Store::Open(store.file->Path());
  }
  // Every item asked while held, twice, against the model that holds
  // nothing; the held model's answers.
  std::vector<std::string> ExpectSameAnswers(const std::string& when) {
    std::vector<std::string> answers;
    // The first round may fill what the hold keeps and the second may be answered from it; both
    // must agree with the reference.
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string held = model.ByFolder().GetFolderAliasByItem(items[i]);
        EXPECT_EQ(held, plain.ByFolder().GetFolderAliasByItem(items[i])) << when << ", item " << i << ", round " << round;
        // One answer for each item is enough for the caller's list, as the second round is already
        // compared above.
        if (round == 0) answers.push_back(held);
      }
    }
    return answers;
  }
  // No hold is ever begun on this model, so it must have no held rows at the end either.
  FolderModel plain{tracer, objects, boxes, prefix, conversions, neighbours};
  std::vector<Variant> items;
};

// The changes build on one another, so each expected list includes the effects of those before it.
// A deleted item stays in the list and is still asked: "Prospect 2" keeps "Prospects".
TEST_F(HeldItemAliasesTest, HeldAnswersAreTheOnesAskedWithoutAHold) {
  // Each change, and the answers after it in the items' order:
  const std::vector<FolderAliasChange> changes{
      {"nothing changed", [] {}, {"Leads", "Leads", "Leads", "Prospects", ""}},
      {"this connection saves an item into a folder",
       [&] { items.push_back(SavedItem(prospects, "Prospect 2")); },
       {"Leads", "Leads", "Leads", "Prospects", "", "Prospects"}},
      {"this connection moves an item to another folder",
       [&] { items[0] = CallMember(items[0], "Move", {OutlookFolder(prospects)}); },
       {"Prospects", "Leads", "Leads", "Prospects", "", "Prospects"}},
      {"this connection moves one out of the set",
       [&] { items[1] = CallMember(items[1], "Move", {OutlookFolder(loose)}); },
       {"Prospects", "", "Leads", "Prospects", "", "Prospects"}},
      {"this connection deletes one", [&] { Named(*store.file, prospects, "Prospect 2")->Delete(mapi::DeleteMode::Soft); },
       {"Prospects", "", "Leads", "Prospects", "", "Prospects"}},
      {"another connection saves and moves",
       [&] {
         // The folders are looked up again by id in the other store, so the work goes through that
         // connection. "Their lead" is not among the items asked, and the item held here for "Lead
         // 2" is still expected to answer "Leads" after the move.
         mapi::testing::AddMessage(*theirs->FolderById(leads->Id()), "Their lead");
         Named(*theirs, leads, "Lead 2")->MoveTo(*theirs->FolderById(loose->Id()));
       },
       {"Prospects", "", "Leads", "Prospects", "", "Prospects"}},
      {"the folder set read again, the loose folder claimed",
       [&] {
         for (FolderModel* m : {&model, &plain}) {
           Claim(*m, "Others", loose);
           // Claiming alone is not the end of reading the set again: the cached aliases are
           // dropped too, so that the next question sees the new claim.
           m->ByFolder().ForgetCachedAliases();
         }
       },
       {"Prospects", "Others", "Leads", "Prospects", "Others", "Prospects"}},
      {"the folder set read again, the leads renamed",
       [&] {
         for (FolderModel* m : {&model, &plain}) {
           // The old alias is removed before the same folder is claimed under the new one, so that
           // the folder does not stand in the set twice.
           m->Folders().Remove(std::string("Leads"));
           Claim(*m, "Hot Leads", leads);
           m->ByFolder().ForgetCachedAliases();
         }
       },
       {"Prospects", "Others", "Hot Leads", "Prospects", "Others", "Prospects"}},
  };
  // One hold spans the whole list, so answers kept after one change are still there when the next
  // is made.
  model.ByFolder().BeginItemAliasHold();
  for (const FolderAliasChange& change : changes) {
    change.make();
    EXPECT_EQ(ExpectSameAnswers(change.what), change.expected) << change.what;
  }
  EXPECT_GT(model.ByFolder().HeldFolderRows(), 0U) << "the folders' answers are held";
  model.ByFolder().EndItemAliasHold();
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 0U) << "the hold's answers go with it";
  EXPECT_EQ(plain.ByFolder().HeldFolderRows(), 0U);
}

// Holds are counted. Two begun need two ended before the rows are dropped: the count of rows stays
// at 2 after the first end and falls to 0 after the second.
TEST_F(HeldItemAliasesTest, NestedHoldsKeepTheAnswersUntilTheLastEnds) {
  EXPECT_EQ(ExpectSameAnswers("no hold"), (std::vector<std::string>{"Leads", "Leads", "Leads", "Prospects", ""}));
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 0U) << "nothing is held without a hold";
  model.ByFolder().BeginItemAliasHold();
  model.ByFolder().BeginItemAliasHold();
  ExpectSameAnswers("two holds");
  // The folders of the set, not the unclaimed one.
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 2U);
  model.ByFolder().EndItemAliasHold();
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 2U) << "the outer hold still stands";
  model.ByFolder().EndItemAliasHold();
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 0U);
  // One end too many must have no effect. If it took the count to -1, the next begin would bring
  // it only to 0 and nothing would be held; the 2 rows expected below rule that out.
  model.ByFolder().EndItemAliasHold();
  model.ByFolder().BeginItemAliasHold();
  ExpectSameAnswers("a hold after one ended too often");
  EXPECT_EQ(model.ByFolder().HeldFolderRows(), 2U);
  model.ByFolder().EndItemAliasHold();
}

}  // namespace
}  // namespace qv::folders::test
