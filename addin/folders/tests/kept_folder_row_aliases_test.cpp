// The aliases of many stored messages asked again: the answer kept for a
// folder from an earlier ask must be the one the messages get asked one by
// one, after saves, deletions and moves made through this store object and
// through another connection to the store file, after a unit of work that
// is undone, after the folder set is read again and after the root folder
// changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/tests/folder_aliases_fixture.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::folders::test {
namespace {

class KeptFolderRowAliasesTest : public FolderAliasesTest {
 protected:
  void SetUp() override {
    LayThreeFolders("kept-aliases.qvstore");
    Claim(model, "Leads", leads);
    Claim(model, "Prospects", prospects);
    for (int i = 0; i < 3; ++i) mapi::testing::AddMessage(*leads, "Lead " + std::to_string(i));
    mapi::testing::AddMessage(*prospects, "Prospect");
    mapi::testing::AddMessage(*loose, "Loose");
    theirs = mapi::Store::Open(store.file->Path());
  }
  // The CDO messages of the three folders as this session reads them now.
  std::vector<Variant> Messages() {
    std::vector<Variant> all;
    for (const mapi::FolderPtr& folder : {leads, prospects, loose}) {
      for (Variant& m : Target(GetMember(CdoFolder(folder), "Messages")).Enumerate()) all.push_back(std::move(m));
    }
    return all;
  }
  // The list's answers against each message asked on its own.
  std::vector<std::string> ExpectSameAnswers(const std::string& when) {
    const std::vector<Variant> items = Messages();
    const std::vector<std::string> many = model.ByFolder().GetFolderAliasesByItems(items);
    EXPECT_EQ(many.size(), items.size()) << when;
    for (std::size_t i = 0; i < items.size() && i < many.size(); ++i) {
      EXPECT_EQ(many[i], model.ByFolder().GetFolderAliasByItem(items[i])) << when << ", message " << i;
    }
    return many;
  }
};

TEST_F(KeptFolderRowAliasesTest, KeptAnswersAreTheOnesAskedOneByOne) {
  // Each change, and the answers after it in folder order:
  const std::vector<FolderAliasChange> changes{
      {"nothing changed", [] {}, {"Leads", "Leads", "Leads", "Prospects", ""}},
      {"this connection saves a message",
       [&] { mapi::testing::AddMessage(*leads, "Lead 3"); },
       {"Leads", "Leads", "Leads", "Leads", "Prospects", ""}},
      {"this connection deletes one",
       [&] { Named(*store.file, leads, "Lead 0")->Delete(mapi::DeleteMode::Soft); },
       {"Leads", "Leads", "Leads", "Prospects", ""}},
      {"this connection moves one to another folder",
       [&] { Named(*store.file, leads, "Lead 1")->MoveTo(*prospects); },
       {"Leads", "Leads", "Prospects", "Prospects", ""}},
      {"another connection saves a message",
       [&] { mapi::testing::AddMessage(*theirs->FolderById(loose->Id()), "Their loose"); },
       {"Leads", "Leads", "Prospects", "Prospects", "", ""}},
      {"another connection deletes one",
       [&] { Named(*theirs, leads, "Lead 2")->Delete(mapi::DeleteMode::Hard); },
       {"Leads", "Prospects", "Prospects", "", ""}},
      {"another connection moves one",
       [&] { Named(*theirs, prospects, "Prospect")->MoveTo(*theirs->FolderById(leads->Id())); },
       {"Leads", "Leads", "Prospects", "", ""}},
      {"a move in a unit of work that is undone",
       [&] {
         mapi::UnitOfWork unit(store.file);
         Named(*store.file, loose, "Loose")->MoveTo(*leads);
       },
       {"Leads", "Leads", "Prospects", "", ""}},
      {"the folder set read again, the loose folder claimed",
       [&] {
         Claim(model, "Others", loose);
         model.ByFolder().ForgetCachedAliases();
       },
       {"Leads", "Leads", "Prospects", "Others", "Others"}},
  };
  for (const FolderAliasChange& change : changes) {
    change.make();
    EXPECT_EQ(ExpectSameAnswers(change.what), change.expected) << change.what;
    // Asked again unchanged, the kept answers stand.
    EXPECT_EQ(ExpectSameAnswers(std::string(change.what) + ", asked again"), change.expected) << change.what;
  }
  EXPECT_GT(model.ByFolder().KeptFolderRows(), 0U) << "the folders' answers are kept between asks";
}

TEST_F(KeptFolderRowAliasesTest, AnswersOfAnotherFolderSetAreNotKept) {
  ExpectSameAnswers("first ask");
  ASSERT_GT(model.ByFolder().KeptFolderRows(), 0U);
  // The set is read again: the class of the Leads folder now names it
  // otherwise; a kept "Leads" would outlive it.
  model.Folders().Remove(std::string("Leads"));
  Claim(model, "Hot Leads", leads);
  model.ByFolder().ForgetCachedAliases();
  EXPECT_EQ(model.ByFolder().KeptFolderRows(), 0U);
  EXPECT_EQ(ExpectSameAnswers("the set read again"),
            (std::vector<std::string>{"Hot Leads", "Hot Leads", "Hot Leads", "Prospects", ""}));
  // Another root folder: what was kept under the old one goes.
  general->With("QuorvelFolder", OutlookFolder(store.root));
  ExpectSameAnswers("another root");
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
  ExpectSameAnswers("the root back");
}

TEST_F(KeptFolderRowAliasesTest, NothingIsKeptFromInsideAUnitOfWork) {
  {
    mapi::UnitOfWork unit(store.file);
    mapi::testing::AddMessage(*leads, "Inside");
    ExpectSameAnswers("inside the unit");
    EXPECT_EQ(model.ByFolder().KeptFolderRows(), 0U);
  }
  EXPECT_EQ(ExpectSameAnswers("after it was undone"),
            (std::vector<std::string>{"Leads", "Leads", "Leads", "Prospects", ""}));
}

}  // namespace
}  // namespace qv::folders::test
