// Filling list controls with the items of a folder, and with the entities
// associated with the window's item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/controls/folder_list_loader.h"
#include "addin/controls/tests/list_loader_fixture.h"

namespace qv::controls::test {
namespace {

using Rows_ = std::vector<std::string>;

class FolderListLoaderTest : public ListLoaderTest {
 protected:
  // The loader takes restrict and dataColumn as in-out arguments. The filter it ends up with is
  // kept in lastRestrict, and the data column's name is the return value.
  std::string Load(const Variant& control, const std::string& alias, const std::string& bound = "Subject",
                   bool sorted = false, std::string restrict = {}, const Variant& onWrapper = Variant::Nothing()) {
    // A marker no load writes: getting it back shows that the loader returned before it settled
    // the data column, whereas an empty string means it ran and chose none.
    std::string dataColumn = "unchanged";
    loaders.Folders().Load(onWrapper, control, alias, bound, sorted, restrict, dataColumn);
    lastRestrict = restrict;
    return dataColumn;
  }

  // A company (saved, with its search key) and the association folder of
  // companies and contacts, with three associations of it and one of another.
  void MakeAssociations() {
    const Variant companies = MakeFolder("Companies");
    company = AddItem(companies, "Acme", {{"qvSearchKey", Variant("C0'1")}});
    associations = MakeFolder("Company Contacts");
    // The keys are the folder names in lower case. A test that adds another folder and loads it
    // for an unsaved item has to enter that folder here too.
    neighbours.associations["companies"] = 0;
    neighbours.associations["company contacts"] = 2;
    // Ann and ann share the key K1 and differ only in case, so these three associations must give
    // two rows, Ann and Bob.
    for (const auto& [name, key] : std::vector<std::pair<std::string, std::string>>{
             {"Ann", "K1"}, {"Bob", "K2"}, {"ann", "K1"}}) {
      AddItem(associations, "link",
              {{"qvAssociatingSearchKey", Variant("C0'1")},
               {"qvAssociatedEntity", Variant(name)},
               {"qvAssociatedSearchKey", Variant(key)},
               {"qvAssociatedEntryID", Variant("E-" + name)}});
    }
    // Belongs to another search key. If Zed ever shows up in a list, the filter on the associating
    // key was not applied.
    AddItem(associations, "other",
            {{"qvAssociatingSearchKey", Variant("X")}, {"qvAssociatedEntity", Variant("Zed")},
             {"qvAssociatedSearchKey", Variant("K9")}});
    // The search for associations needs both members: GetClassItem leads to the item with the
    // search key, and without Alias the loader filters the folder instead.
    companyWrapper->With("GetClassItem", company).With("Alias", Variant("Companies"));
  }

  Variant company;
  Variant associations;
  runtime::test::FakePtr companyWrapper = runtime::test::FakeWrapper::Make("clsCompanyItem");
  std::string lastRestrict;
};

TEST_F(FolderListLoaderTest, OneRowPerValueWithoutRegardToCaseWithTheEntryIdHidden) {
  const Variant folder = MakeFolder("Accounts");
  const Variant acme = AddItem(folder, "Acme");
  AddItem(folder, "acme");
  const Variant beta = AddItem(folder, "Beta");
  LetMember(list, "ColumnCount", Variant::Long(2));
  EXPECT_EQ(Load(list, "Accounts"), "");
  EXPECT_EQ(Rows(list), (Rows_{"Acme", "Beta"}));
  // The second ID must be Beta's. The skipped acme has an ID of its own, which would stand here if
  // hidden data were counted per item instead of per row.
  EXPECT_EQ(Rows(list, 1), (Rows_{GetMember(acme, "EntryID").ToString(), GetMember(beta, "EntryID").ToString()}));
  EXPECT_EQ(GetMember(list, "ColumnWidths").ToString(), ";0;0");
  EXPECT_FALSE(GetMember(list, "Locked").ToBool());
  EXPECT_FALSE(loaders.Folders().Busy());
  EXPECT_EQ(neighbours.pumps, 2);  // the duplicate adds nothing, not even a pump
}

TEST_F(FolderListLoaderTest, EmptyValuesAddNoRowAndLeaveTheRowBeforeItsOwnData) {
  const Variant folder = MakeFolder("Accounts");
  const Variant first = AddItem(folder, "First");
  // Placed between two filled items on purpose: writing its EntryID without adding a row would
  // overwrite the data of First, the row added last.
  AddItem(folder, "");
  const Variant last = AddItem(folder, "Last");
  LetMember(list, "ColumnCount", Variant::Long(2));
  Load(list, "Accounts");
  EXPECT_EQ(Rows(list), (Rows_{"First", "Last"}));
  EXPECT_EQ(Rows(list, 1), (Rows_{GetMember(first, "EntryID").ToString(), GetMember(last, "EntryID").ToString()}));
}

TEST_F(FolderListLoaderTest, AOneColumnListGetsNoHiddenColumnsAndSortedFollowsTheField) {
  const Variant folder = MakeFolder("Accounts");
  // The mixed case tells the orders apart: by character code alpha would come after Delta, but the
  // sorted list has to begin with it.
  for (const char* name : {"Delta", "alpha", "Charlie", "Bravo"}) AddItem(folder, name);
  Load(list, "Accounts", "Subject", true);
  EXPECT_EQ(Rows(list), (Rows_{"alpha", "Bravo", "Charlie", "Delta"}));
  // ColumnCount was not raised here, so the four rows carry no EntryID in the second column.
  EXPECT_EQ(Rows(list, 1), (Rows_{"", "", "", ""}));
  // Loading the same list again replaces its rows, and without sorting they come in the order in
  // which the items were added.
  Load(list, "Accounts", "Subject", false);
  EXPECT_EQ(Rows(list), (Rows_{"Delta", "alpha", "Charlie", "Bravo"}));
}

TEST_F(FolderListLoaderTest, CurrentViewListsTheAssociatedEntitiesWithKeyAndEntryId) {
  MakeAssociations();
  LetMember(list, "ColumnCount", Variant::Long(2));
  // The wrapper supplies the item whose associations are wanted. The word CurrentView is replaced
  // by a real filter, and the returned name is the column that fills the first hidden column.
  EXPECT_EQ(Load(list, "Company Contacts", "qvAssociatedEntity", false, "CurrentView", Variant(ObjectPtr(companyWrapper))),
            "qvAssociatedSearchKey");
  EXPECT_EQ(Rows(list), (Rows_{"Ann", "Bob"}));
  EXPECT_EQ(Rows(list, 1), (Rows_{"K1", "K2"}));
  EXPECT_EQ(Rows(list, 2), (Rows_{"E-Ann", "E-Bob"}));
  // The list was set to two columns. The loader widens it to three, because the entity, its key
  // and its entry ID each need one.
  EXPECT_EQ(GetMember(list, "ColumnCount").ToLong(), 3);
  // The filter built from the search key, its apostrophe doubled.
  EXPECT_EQ(lastRestrict, "[qvAssociatingSearchKey] = 'C0''1'");
  // The search receives the key as it is stored, with a single apostrophe. Doubling belongs to the
  // filter text only.
  EXPECT_EQ(search.searches, (Rows_{"qvAssociatingSearchKey=C0'1"}));
}

TEST_F(FolderListLoaderTest, CurrentViewWithoutTheAssociationSearchFiltersTheFolderWithTheQuotedKey) {
  MakeAssociations();
  // The wrapper has no Alias member: the folder's items are filtered instead.
  auto plain = runtime::test::FakeWrapper::Make("clsCompanyItem");
  plain->With("GetClassItem", company);
  Load(list, "Company Contacts", "qvAssociatedEntity", false, "currentview", Variant(ObjectPtr(plain)));
  // No search was made, so the rows below can only come from filtering the folder. The word was
  // also given in lower case this time.
  EXPECT_TRUE(search.searches.empty());
  EXPECT_EQ(Rows(list), (Rows_{"Ann", "Bob"}));
  EXPECT_EQ(lastRestrict, "[qvAssociatingSearchKey] = 'C0''1'");
}

TEST_F(FolderListLoaderTest, CurrentViewFilterNamesBothKeysForAnAssociatingColumn) {
  // An associating column can show the item from either end of an association, hence the OR. Any
  // other column, like Subject below, gets the single condition on the associating key.
  EXPECT_EQ(CurrentViewFilter("qv", "qvAssociatingEntity", "0A1B"),
            "[qvAssociatingSearchKey] = '0A1B' OR [qvAssociatedSearchKey] = '0A1B'");
  EXPECT_EQ(CurrentViewFilter("xy", "Subject", "it's"), "[xyAssociatingSearchKey] = 'it''s'");
}

TEST_F(FolderListLoaderTest, AnUnsavedItemListsNoAssociationsAndLeavesTheControlAlone) {
  MakeAssociations();
  LetMember(list, "Tag", Variant("kept"));
  // This row must survive: for an unsaved item the loader has to return before it clears the
  // control.
  CallMember(list, "AddItem", {Variant("earlier")});
  auto unsaved = runtime::test::FakeWrapper::Make("clsCompanyItem");
  unsaved->With("GetClassItem", Variant(ObjectPtr(NewItem(outlook::olContactItem)))).With("Alias", Variant("Companies"));
  EXPECT_EQ(Load(list, "Company Contacts", "qvAssociatedEntity", false, "CurrentView", Variant(ObjectPtr(unsaved))),
            "unchanged");
  EXPECT_EQ(Rows(list), (Rows_{"earlier"}));
  // A folder that is no association folder still lists for an unsaved item.
  const Variant folder = MakeFolder("Accounts");
  AddItem(folder, "Acme");
  neighbours.associations["accounts"] = 0;
  Load(list, "Accounts", "Subject", false, {}, Variant(ObjectPtr(unsaved)));
  EXPECT_EQ(Rows(list), (Rows_{"Acme"}));
}

TEST_F(FolderListLoaderTest, ASecondCallWhileALoadRunsReturnsAtOnce) {
  const Variant folder = MakeFolder("Accounts");
  AddItem(folder, "Acme");
  AddItem(folder, "Beta");
  CallMember(combo, "AddItem", {Variant("untouched")});
  int inner = 0;
  // The pump runs in the middle of a load, so a load started here is nested in the outer one. The
  // counter limits this to the first pump.
  neighbours.onPump = [&] {
    if (inner++ == 0) Load(combo, "Accounts");
  };
  Load(list, "Accounts");
  EXPECT_EQ(Rows(list), (Rows_{"Acme", "Beta"}));
  EXPECT_EQ(Rows(combo), (Rows_{"untouched"}));
  EXPECT_FALSE(loaders.Folders().Busy());
  // The hook holds a reference to the local counter, so it is dropped once the nested case is
  // done. The load that follows shows that the combo box was refused only while the other load
  // ran.
  neighbours.onPump = nullptr;
  Load(combo, "Accounts");
  EXPECT_EQ(Rows(combo), (Rows_{"Acme", "Beta"}));
}

TEST_F(FolderListLoaderTest, TheTextShownBeforeComesBack) {
  const Variant folder = MakeFolder("Accounts");
  AddItem(folder, "Acme");
  AddItem(folder, "Beta");
  // A combo box that takes free text keeps it.
  LetMember(combo, "Text", Variant("Someone else"));
  Load(combo, "Accounts");
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Someone else");
  // A drop-down list shows its text again when a row holds it ...
  LetMember(combo, "Style", Variant::Long(2));
  // ListIndex counts from 0, so 1 selects Beta, the text that has to be found again after the
  // reload.
  LetMember(combo, "ListIndex", Variant::Long(1));
  Load(combo, "Accounts");
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Beta");
  // ... and otherwise ends with the first row current.
  const Variant other = MakeFolder("Others");
  AddItem(other, "Gamma");
  AddItem(other, "Delta");
  // Beta, still shown from the load before, is not among Gamma and Delta, so the first row is
  // taken.
  Load(combo, "Others");
  EXPECT_EQ(GetMember(combo, "ListIndex").ToLong(), 0);
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Gamma");
}

TEST_F(FolderListLoaderTest, AFilterTheClientRefusesOrAMissingFolderLeavesNoRows) {
  const Variant folder = MakeFolder("Accounts");
  AddItem(folder, "Acme");
  CallMember(list, "AddItem", {Variant("earlier")});
  // A missing folder is noticed before the control is cleared, so the earlier row stays. The
  // refused filter below fails later, when the rows are already gone.
  Load(list, "Nowhere");
  EXPECT_EQ(Rows(list), (Rows_{"earlier"}));
  Load(list, "Accounts", "Subject", false, "[Subject] = ");
  EXPECT_TRUE(Rows(list).empty());
  // The control has to end unlocked on the failing path as well, or the user could not use it
  // afterwards.
  EXPECT_FALSE(GetMember(list, "Locked").ToBool());
  Load(list, "Accounts", "Subject", false, "[Subject] = 'Acme'");
  EXPECT_EQ(Rows(list), (Rows_{"Acme"}));
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(FolderListLoaderTest, EntitiesWithoutAKeyAreNotListedAndAreNamed) {
  MakeAssociations();
  // Both match the item's search key but have no qvAssociatedSearchKey, so they pass the filter
  // and are dropped only when their rows are built.
  AddItem(associations, "broken", {{"qvAssociatingSearchKey", Variant("C0'1")}, {"qvAssociatedEntity", Variant("Carl")}});
  AddItem(associations, "broken too", {{"qvAssociatingSearchKey", Variant("C0'1")}, {"qvAssociatedEntity", Variant("Dora")}});
  LetMember(list, "ColumnCount", Variant::Long(3));
  Load(list, "Company Contacts", "qvAssociatedEntity", false, "CurrentView", Variant(ObjectPtr(companyWrapper)));
  EXPECT_EQ(Rows(list), (Rows_{"Ann", "Bob"}));
  // One message for the whole load, not one for each entity. The names follow the sentence, each
  // on its own line.
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0],
            "LoadPickListFromFolder - Company Contacts: these rows have no qvAssociatedSearchKey and are not "
            "listed:\r\nCarl\r\nDora");
}

}  // namespace
}  // namespace qv::controls::test
