// The free alias proposed for a folder that has none: from its parent's
// alias and its own name, numbered from the first candidate when taken,
// stale classes cleared out of the way, and always ending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"

namespace qv::folders::test {
namespace {

// Checks the alias that NewFolderAlias proposes for a folder without a class, and the new class
// that takes this alias over. SetUp registers Companies, System and Associations as possible
// parents and starts as an online Exchange installation. Taken and Stale then occupy aliases with
// classes whose folder is live or gone, and Proposal asks for the alias. Each proposal depends on
// the classes present at that moment, and asking may itself remove a stale one, so the order of
// the steps in a test matters.
class FolderNewAliasTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.root)).With("SetupAs", Variant("Exch-Online"));
    associations = store.root->CreateSubfolder("Associations");
    Put("Companies", store.System("Companies"));
    Put("System", store.System("System"));
    Put("Associations", associations);
  }
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder) { return PutClass(model, alias, folder); }
  // A class holding a live folder under that alias (the alias is taken).
  FolderClassPtr Taken(const std::string& alias) {
    FolderClassPtr cls = Put(alias, nullptr);
    // Gives the class a folder object that can still be reached, which separates a taken alias
    // from a stale one. Which folder it is does not matter for the proposal.
    cls->SetFolder(OutlookFolder(store.System("Documents")));
    return cls;
  }
  // A class whose folder has no CDO folder any more (stale), under `key`.
  FolderClassPtr Stale(const std::string& alias, const std::string& key) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    auto gone = runtime::test::FakeObject::Make("MAPIFolder");
    // Neither id belongs to a folder or store of the fixture, so no CDO folder can be found for
    // this object.
    gone->With("EntryID", Variant("00DEAD")).With("StoreID", Variant("00DEAD"));
    cls->SetFolder(Variant(ObjectPtr(gone)));
    return model.Folders().add(cls, key);
  }
  // An empty result means that there is no proposal.
  std::string Proposal(const mapi::FolderPtr& folder) { return model.ByFolder().NewFolderAlias(OutlookFolder(folder)); }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  mapi::FolderPtr associations;
};

struct NewAliasCase {
  const char* parent;  // "root", a system folder's name, "Associations" or "Archive" (a folder of no class)
  const char* name;
  const char* proposed;
};

// Every case runs with a fresh fixture, so classes or folders from one case cannot influence the
// name proposed in another.
class NewAliasNamesTest : public FolderNewAliasTest, public ::testing::WithParamInterface<NewAliasCase> {};

TEST_P(NewAliasNamesTest, TheProposalComesFromTheParentsAliasAndTheName) {
  const auto& c = GetParam();
  const std::string parentName = c.parent;
  // Archive is created on the spot and gets no class, so its children show what happens when the
  // parent has no alias.
  mapi::FolderPtr parent = parentName == "root"           ? store.root
                           : parentName == "Associations" ? associations
                           : parentName == "Archive"      ? store.root->CreateSubfolder("Archive")
                                                          : store.System(parentName);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Proposal(parent->CreateSubfolder(c.name)), c.proposed) << c.parent << " / " << c.name;
}

// Below the root or System the name stands alone, as in Leads; elsewhere the parent's alias goes
// in front, as in Companies Notes. In association names " / " and " TO " both become " to ". A
// leading Associations in the name is dropped below Companies, giving Companies Teams to Users. A
// parent without a class lends its own name, as in Archive Old.
INSTANTIATE_TEST_SUITE_P(
    Names, NewAliasNamesTest,
    ::testing::Values(NewAliasCase{"root", "Leads", "Leads"}, NewAliasCase{"System", "Regions", "Regions"},
                      NewAliasCase{"Companies", "Notes", "Companies Notes"},
                      NewAliasCase{"Associations", "Companies to Contacts", "Associations Companies to Contacts"},
                      NewAliasCase{"Associations", "Companies / Contacts", "Associations Companies to Contacts"},
                      NewAliasCase{"Associations", "Companies TO Contacts", "Associations Companies to Contacts"},
                      NewAliasCase{"Companies", "Associations Teams to Users", "Companies Teams to Users"},
                      NewAliasCase{"Associations", "Companies to Contacts to Teams",
                                   "Associations Companies to Contacts to Teams"},
                      NewAliasCase{"Archive", "Old", "Archive Old"}));

TEST_F(FolderNewAliasTest, AFolderThatHasAnAliasGetsNone) {
  // Companies is registered in SetUp, so it already has an alias and needs no proposal.
  EXPECT_EQ(Proposal(store.System("Companies")), "");
  EXPECT_EQ(model.ByFolder().NewFolderAlias(Variant::Nothing()), "");
}

TEST_F(FolderNewAliasTest, ATakenAliasIsNumberedFromTheFirstCandidate) {
  mapi::FolderPtr notes = store.System("Companies")->CreateSubfolder("Notes");
  // From here each step occupies the alias proposed just before, so the number rises by one each
  // time: (2), (3), then (4).
  Taken("Companies Notes");
  EXPECT_EQ(Proposal(notes), "Companies Notes (2)");
  Taken("Companies Notes (2)");
  EXPECT_EQ(Proposal(notes), "Companies Notes (3)") << "not Companies Notes (2) (3)";
  Taken("companies notes (3)");
  EXPECT_EQ(Proposal(notes), "Companies Notes (4)") << "a key in other letter case takes the alias too";
}

TEST_F(FolderNewAliasTest, AStaleClassIsRemovedToFreeItsAlias) {
  mapi::FolderPtr notes = store.System("Companies")->CreateSubfolder("Notes");
  Stale("Companies Notes", "Companies Notes");
  // Counted before the proposal, because asking for it removes the stale class from the set.
  const std::int32_t before = model.Folders().Count();
  EXPECT_EQ(Proposal(notes), "Companies Notes");
  EXPECT_EQ(model.Folders().Count(), before - 1);
  EXPECT_EQ(model.FolderClassByKey("Companies Notes"), nullptr);
}

TEST_F(FolderNewAliasTest, AStaleClassThatRemovingCannotFreeLeavesItsAliasTaken) {
  mapi::FolderPtr notes = store.System("Companies")->CreateSubfolder("Notes");
  // Its alias differs from the candidate in letter case: the removal by
  // exact alias leaves it, and the proposal moves on instead of going round.
  Stale("companies notes", "companies notes");
  EXPECT_EQ(Proposal(notes), "Companies Notes (2)");
  // The search by key ignores letter case, so it finds the lower-case class and proves that it is
  // still in the set.
  EXPECT_NE(model.FolderClassByKey("Companies Notes"), nullptr);
}

TEST_F(FolderNewAliasTest, WhenEveryNumberIsTakenThereIsNoProposal) {
  mapi::FolderPtr notes = store.System("Companies")->CreateSubfolder("Notes");
  Taken("Companies Notes");
  // Numbering starts at 2, as the alias without a number counts as the first. The loop includes
  // the limit itself, so no candidate stays free.
  for (int n = 2; n <= FolderLookupsByFolder::kMaxAliasNumber; ++n) Taken("Companies Notes (" + std::to_string(n) + ")");
  EXPECT_EQ(Proposal(notes), "");
  // Frees only the highest number, which shows that the search goes up to and including the limit.
  model.Folders().Remove("Companies Notes (" + std::to_string(FolderLookupsByFolder::kMaxAliasNumber) + ")");
  EXPECT_EQ(Proposal(notes), "Companies Notes (" + std::to_string(FolderLookupsByFolder::kMaxAliasNumber) + ")");
}

TEST_F(FolderNewAliasTest, InAPersonalFileAnAliasTakenDirectlyBelowTheTopIsGivenAsItStands) {
  mapi::FolderPtr notes = store.System("Companies")->CreateSubfolder("Notes");
  mapi::FolderPtr first = store.file->Root()->Subfolders().front();
  // The test relies on CDO's first folder of the file being the same as the first subfolder in the
  // MAPI store, so this is made certain before the class is built on it.
  ASSERT_EQ(GetMember(CallMember(GetMember(GetMember(InfoStoreOf(store.file), "RootFolder"), "Folders"), "GetFirst"),
                      "ID")
                .ToString(),
            mapi::ToHex(first->EntryId()));
  FolderClassPtr taken = Put("Companies Notes", nullptr);
  // The class holds a folder directly below the file's first folder. That position, and not just a
  // live folder, is what the personal file case depends on.
  taken->SetFolder(OutlookFolder(first->CreateSubfolder("Notes")));
  EXPECT_EQ(Proposal(notes), "Companies Notes (2)") << "in Exchange";
  // Nothing else changes between the two proposals, so the kind of installation alone decides
  // between a numbered alias and the alias as it stands.
  general->With("SetupAs", Variant("PST-Online"));
  EXPECT_EQ(Proposal(notes), "Companies Notes");
}

TEST_F(FolderNewAliasTest, ANewClassForAFolderOfNoneTakesTheProposalAndItsAssociations) {
  mapi::FolderPtr pair = associations->CreateSubfolder("Companies to Contacts");
  FolderClassPtr made = model.ByFolder().GetFolderClassByFolder(OutlookFolder(pair), true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->FolderAlias(), "Associations Companies to Contacts");
  EXPECT_EQ(made->ParentFolderAlias(), "Associations");
  // Taken from the alias: after the prefix Associations, the words on either side of "to" become
  // the two entries.
  EXPECT_EQ(made->Associations, (std::vector<std::string>{"Companies", "Contacts"}));

  mapi::FolderPtr three = associations->CreateSubfolder("Companies to Contacts to Teams");
  made = model.ByFolder().GetFolderClassByFolder(OutlookFolder(three), true);
  ASSERT_NE(made, nullptr);
  // The list keeps its two entries but both are empty, since three names cannot be split into one
  // pair.
  EXPECT_EQ(made->Associations, (std::vector<std::string>{"", ""})) << "three words after the prefix";
}

}  // namespace
}  // namespace qv::folders::test
