// The items the records step made, found again by key for the link step:
// each answer is held to the folder's own key search, and the search is
// left out only where nothing else could answer it (the folder held
// nothing before, holds only the items made, the key is one item's alone
// and that item still carries it).
#include "addin/sync/import_held_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/sync/test_support/import_sample_tables.h"
#include "addin/sync/tests/import_steps_fakes.h"
#include "testing/temp_folder.h"

namespace qv::sync {
namespace {

struct HeldCase {
  const char* name;
  // The keys of the items the run made, in order.
  std::vector<std::string> keys;
  bool onlyItemsOfFolder = true;
  const char* keyField = "qvCompanyID";
  // After the records step: an item of another's put into the folder, the
  // first item made given another key, the first item taken out.
  bool otherItemAdded = false;
  bool firstKeyChanged = false;
  bool firstDeleted = false;
  const char* asked;
  // Whether the answer may come without a search of the folder.
  bool withoutSearch;
};

// A run's neighbours and progress over a folder of its own, for a table of
// cases of either kind.
template <class Case>
class HeldItemsFixture : public ::testing::TestWithParam<Case> {
 protected:
  // A run over an empty sample database whose records step made `made`.
  ImportRun& RunThatMade(ImportedItems made) {
    const std::string path = (folder.Path() / "held.sqlite").string();
    test::WriteSampleDatabase(path, {});
    database_.emplace(path);
    run_.emplace(ImportRun{*database_, progress, false, tables_, links_, {std::move(made)}, {}});
    return *run_;
  }

  // The records step's making of companies of these keys, each stored in
  // the folder (`stored`, in order) and nothing else there.
  ImportedItems MadeCompanies(const std::vector<std::string>& keys, std::vector<test::StepItemPtr>& stored) {
    n.AddFolder("Companies", "IPM.Post.Company", {{"qvCompanyID", 1}});
    ImportedItems made{"Companies", {}};
    made.keyField = "qvCompanyID";
    made.onlyItemsOfFolder = true;
    for (const std::string& key : keys) {
      stored.push_back(n.Existing("Companies", {{"qvCompanyID", key}}));
      made.entryIds.push_back(stored.back()->entryId);
      made.keys.push_back(key);
    }
    return made;
  }

  qv::testing::TempFolder folder{"import-held"};
  test::StepNeighbours n;
  test::StepProgress progress;

 private:
  std::optional<test::SampleDatabase> database_;
  const std::vector<ImportTable> tables_{};
  const std::vector<ImportLink> links_{};
  std::optional<ImportRun> run_;
};

using ImportHeldItemsTest = HeldItemsFixture<HeldCase>;

TEST_P(ImportHeldItemsTest, AnswersWhatTheFolderSearchAnswers) {
  const HeldCase& c = GetParam();
  n.AddFolder("Companies", "IPM.Post.Company", {{"qvCompanyID", 1}});
  ImportedItems made{"Companies", {}};
  made.keyField = c.keyField;
  made.onlyItemsOfFolder = c.onlyItemsOfFolder;
  std::vector<test::StepItemPtr> items;
  for (const std::string& key : c.keys) {
    items.push_back(n.Existing("Companies", {{"qvCompanyID", key}}));
    made.entryIds.push_back(items.back()->entryId);
    made.keys.push_back(key);
  }
  if (c.otherItemAdded) n.Existing("Companies", {{"qvCompanyID", c.asked}});
  if (c.firstKeyChanged) items.front()->user["qvCompanyID"].value = "moved";
  if (c.firstDeleted) {
    auto& stored = n.folders.at("Companies")->items;
    stored.erase(stored.begin());
  }

  ImportRun& run = RunThatMade(made);

  const Variant companies = n.FolderByAlias("Companies");
  const Variant searched = n.FindByKeyField("qvCompanyID", c.asked, companies);
  const std::size_t searchesBefore = n.keySearches.size();
  ImportHeldItems held(n, run, "Companies", "qvCompanyID");
  const Variant found = held.Find(c.asked, companies);

  ASSERT_EQ(found.HoldsObject(), searched.HoldsObject());
  if (searched.HoldsObject()) {
    EXPECT_EQ(test::ItemOf(found).get(), test::ItemOf(searched).get());
  }
  EXPECT_EQ(n.keySearches.size() == searchesBefore, c.withoutSearch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportHeldItemsTest,
    ::testing::Values(
        HeldCase{"OneItemOfTheKey", {"C1", "C2", "C3"}, true, "qvCompanyID", false, false, false, "C2", true},
        HeldCase{"KeyFieldSpelledOtherwise", {"C1", "C2"}, true, "QVCOMPANYID", false, false, false, "C1", true},
        HeldCase{"KeyOfNoItemMade", {"C1", "C2"}, true, "qvCompanyID", false, false, false, "C9", false},
        HeldCase{"FolderHeldItemsBefore", {"C1", "C2"}, false, "qvCompanyID", false, false, false, "C1", false},
        HeldCase{"ImportedByAnotherKey", {"C1", "C2"}, true, "qvCompanyName", false, false, false, "C1", false},
        HeldCase{"KeyTwiceInOtherCase", {"C1", "c1", "C2"}, true, "qvCompanyID", false, false, false, "C1", false},
        HeldCase{"KeyTwice", {"C1", "C1"}, true, "qvCompanyID", false, false, false, "C1", false},
        HeldCase{"AnotherItemAddedSince", {"C1", "C2"}, true, "qvCompanyID", true, false, false, "C1", false},
        HeldCase{"ItemGivenAnotherKeySince", {"C1", "C2"}, true, "qvCompanyID", false, true, false, "C1", false},
        HeldCase{"ItemTakenOutSince", {"C1", "C2"}, true, "qvCompanyID", false, false, true, "C1", false}),
    [](const ::testing::TestParamInfo<HeldCase>& heldCase) { return std::string(heldCase.param.name); });

// An item asked for again is kept open from its second asking on and taken
// up again while it holds nothing unsaved; one left with unsaved changes is
// opened afresh, as every asking was before.
struct KeptOpenCase {
  const char* name;
  // Whether the item is left with unsaved changes after each asking.
  std::vector<bool> unsavedAfter;
  int opens;
};

using ImportHeldItemsKeptOpenTest = HeldItemsFixture<KeptOpenCase>;

TEST_P(ImportHeldItemsKeptOpenTest, AnItemAskedAgainIsOpenedOnlyWhileItMayHoldWhatNoSaveStored) {
  const KeptOpenCase& c = GetParam();
  std::vector<test::StepItemPtr> stored;
  ImportedItems made = MadeCompanies({"C1"}, stored);
  const test::StepItemPtr acme = stored.front();
  ImportRun& run = RunThatMade(made);

  const Variant companies = n.FolderByAlias("Companies");
  ImportHeldItems held(n, run, "Companies", "qvCompanyID");
  for (const bool unsaved : c.unsavedAfter) {
    const Variant found = held.Find("C1", companies);
    ASSERT_TRUE(found.HoldsObject());
    EXPECT_EQ(test::ItemOf(found), acme);
    acme->unsaved = unsaved;
  }
  EXPECT_EQ(n.entryIdOpens, c.opens);
  EXPECT_TRUE(n.keySearches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportHeldItemsKeptOpenTest,
    ::testing::Values(KeptOpenCase{"AskedOnce", {false}, 1}, KeptOpenCase{"AskedFourTimes", {false, false, false, false}, 2},
                      KeptOpenCase{"UnsavedAfterTheSecond", {false, true, false, false}, 3},
                      KeptOpenCase{"UnsavedAfterEach", {true, true, true}, 3}),
    [](const ::testing::TestParamInfo<KeptOpenCase>& keptCase) { return std::string(keptCase.param.name); });

// The item the records step made for a key is taken up at its first
// asking, unopened, while it holds nothing unsaved and no other object of
// it stored it since; otherwise it is opened afresh by its EntryID, and the
// item opened then is the one kept.
struct MadeItemCase {
  const char* name;
  bool unsaved;
  bool savedElsewhere;
  // Whether the records step handed the items over at all.
  bool handedOver;
  int opens;
};

using ImportHeldItemsMadeTest = HeldItemsFixture<MadeItemCase>;

TEST_P(ImportHeldItemsMadeTest, TheMadeItemIsTakenUpWhileTheStoreHoldsWhatItSaved) {
  const MadeItemCase& c = GetParam();
  std::vector<test::StepItemPtr> stored;
  ImportedItems made = MadeCompanies({"C1"}, stored);
  const test::StepItemPtr acme = stored.front();
  // The object the records step holds: a twin of the stored item, so an
  // opening by EntryID is told apart from the object taken up.
  const auto twin = std::make_shared<test::StepItem>();
  twin->messageClass = acme->messageClass;
  twin->user = acme->user;
  twin->entryId = acme->entryId;
  twin->unsaved = c.unsaved;
  twin->savedElsewhere = c.savedElsewhere;
  if (c.handedOver) made.items.push_back(Variant(ObjectPtr(twin)));
  ImportRun& run = RunThatMade(made);

  const Variant companies = n.FolderByAlias("Companies");
  ImportHeldItems held(n, run, "Companies", "qvCompanyID");
  EXPECT_TRUE(run.imported.front().items.empty()) << "the run still holds the made items";
  const Variant first = held.Find("C1", companies);
  const Variant second = held.Find("C1", companies);
  ASSERT_TRUE(first.HoldsObject() && second.HoldsObject());
  const test::StepItemPtr expected = c.opens == 0 ? twin : acme;
  EXPECT_EQ(test::ItemOf(first), expected);
  EXPECT_EQ(test::ItemOf(second), c.handedOver ? expected : acme);
  EXPECT_EQ(n.entryIdOpens, c.opens);
  EXPECT_TRUE(n.keySearches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportHeldItemsMadeTest,
    ::testing::Values(MadeItemCase{"StoredAsSaved", false, false, true, 0},
                      MadeItemCase{"LeftUnsaved", true, false, true, 1},
                      MadeItemCase{"SavedElsewhereSince", false, true, true, 1},
                      MadeItemCase{"NotHandedOver", false, false, false, 2}),
    [](const ::testing::TestParamInfo<MadeItemCase>& madeCase) { return std::string(madeCase.param.name); });

// Past the run's bound the records step held only its first items: those
// are taken up, the others opened by their EntryIDs.
using ImportHeldItemsBoundTest = HeldItemsFixture<int>;

TEST_F(ImportHeldItemsBoundTest, OnlyTheItemsHeldAreTakenUpTheRestOpened) {
  std::vector<test::StepItemPtr> stored;
  ImportedItems made = MadeCompanies({"C1", "C2"}, stored);
  // A twin of the first, as the records step holds it.
  const auto twin = std::make_shared<test::StepItem>();
  twin->messageClass = stored[0]->messageClass;
  twin->user = stored[0]->user;
  twin->entryId = stored[0]->entryId;
  made.items.push_back(Variant(ObjectPtr(twin)));
  ImportRun& run = RunThatMade(made);
  ImportHeldItems held(n, run, "Companies", "qvCompanyID");
  const Variant companies = n.FolderByAlias("Companies");
  EXPECT_EQ(test::ItemOf(held.Find("C1", companies)), twin);
  EXPECT_EQ(n.entryIdOpens, 0);
  EXPECT_EQ(test::ItemOf(held.Find("C2", companies)), stored[1]);
  EXPECT_EQ(n.entryIdOpens, 1);
  EXPECT_TRUE(n.keySearches.empty());
}

}  // namespace
}  // namespace qv::sync
