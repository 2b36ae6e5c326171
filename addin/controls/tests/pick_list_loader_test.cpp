// Filling list controls from pick-list items and from fields of an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/controls/tests/list_loader_fixture.h"
#include "platform/automation/error.h"

namespace qv::controls::test {
namespace {

using Rows_ = std::vector<std::string>;

// The fixture leaves the contents marks off, so pick lists are not kept between loads here and
// each load searches the folder again. The tests that count searches depend on this.
class PickListLoaderTest : public ListLoaderTest {
 protected:
  // The defaults describe the plainest load: unsorted, unrestricted and on no particular form. The
  // item is passed as Nothing, so the name is looked up as a pick list and not as a field.
  void Load(const Variant& control, const std::string& name, bool sorted = false, const std::string& restriction = {},
            const Variant& onWrapper = Variant::Nothing()) {
    loaders.PickLists().LoadFromItem(control, name, sorted, Variant::Nothing(), restriction, onWrapper);
  }
};

TEST_F(PickListLoaderTest, CodedEntriesShowTheTextAndKeepTheValueInTheSecondColumn) {
  AddPickList("Countries", "France=FR;Germany=DE");
  Load(combo, "Countries");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany"}));
  EXPECT_EQ(Rows(combo, 1), (Rows_{"FR", "DE"}));
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(PickListLoaderTest, OnThePickListAndFieldMappingFormsEntriesAreListedWhole) {
  AddPickList("Countries", "France=FR;Germany=DE");
  // The alias is compared without regard to case, as "picklists" behaves like "PickLists".
  for (const char* alias : {"PickLists", "picklists", "Field Mappings"}) {
    auto form = runtime::test::FakeWrapper::Make("clsPostItem");
    form->With("Alias", Variant(alias));
    for (const std::string restriction : {"", "G"}) {
      loaders.PickLists().LoadFromItem(list, "Countries", false, Variant::Nothing(), restriction, Variant(ObjectPtr(form)));
      // With the restriction "G" only "Germany=DE" remains, and it is still listed whole:
      // filtering does not bring back the split into two columns.
      EXPECT_EQ(Rows(list), restriction.empty() ? (Rows_{"France=FR", "Germany=DE"}) : (Rows_{"Germany=DE"})) << alias;
    }
  }
}

// The rows differ from the raw split in one point: "Red;Green;" splits into three entries, but the
// empty last one is not listed.
TEST_F(PickListLoaderTest, TextsSplitAsStored) {
  struct Case {
    const char* values;
    Rows_ rows;
  };
  const std::vector<Case> cases{{"Red,Green,Blue", {"Red", "Green", "Blue"}},
                                {"Red, Green", {"Red", " Green"}},
                                {"Red;Green;", {"Red", "Green"}},
                                {"Red;Green,Blue", {"Red", "Green,Blue"}}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each case has a pick list of its own name, because the search returns the first item with a
    // matching subject.
    const std::string name = "List" + std::to_string(i);
    AddPickList(name, cases[i].values);
    Load(list, name);
    EXPECT_EQ(Rows(list), cases[i].rows) << cases[i].values;
  }
}

// Sorting works on entries before they are split into columns, so a value moves with its text:
// "France=FR" goes ahead of "Germany=DE" in both columns.
TEST_F(PickListLoaderTest, SortedByTheWholeEntryWithoutRegardToCase) {
  AddPickList("Letters", "b;C;a");
  AddPickList("Countries", "Germany=DE;France=FR");
  Load(list, "Letters", true);
  // A comparison by character code would put "C" before "a" and "b".
  EXPECT_EQ(Rows(list), (Rows_{"a", "b", "C"}));
  Load(list, "Countries", true);
  EXPECT_EQ(Rows(list), (Rows_{"France", "Germany"}));
  EXPECT_EQ(Rows(list, 1), (Rows_{"FR", "DE"}));
}

// The restriction is a pattern held against the start of the entry, with anything allowed after
// it. "?r" takes any first character and then "r", which fits "Greece" and "France" but not
// "Germany", where "er" comes first.
TEST_F(PickListLoaderTest, ARestrictionKeepsEntriesLikeItCaseSensitive) {
  AddPickList("Countries", "Greece=GR;France=FR;Germany=DE");
  Load(list, "Countries", false, "G");
  EXPECT_EQ(Rows(list), (Rows_{"Greece", "Germany"}));
  Load(list, "Countries", false, "g");
  EXPECT_TRUE(Rows(list).empty());
  Load(list, "Countries", false, "?r");
  EXPECT_EQ(Rows(list), (Rows_{"Greece", "France"}));
}

// Each way of finding nothing must be silent and must not clear the control. The combo box is
// filled once, and the same two rows are then expected after every failed load.
TEST_F(PickListLoaderTest, NoPickListNoFolderOrNoExplorerLeaveTheControlAsItWas) {
  AddPickList("Countries", "France=FR;Germany=DE");
  Load(combo, "Countries");
  // A text is set so that the test also sees whether a load that finds nothing disturbs the
  // current choice.
  LetMember(combo, "Text", Variant("Germany"));
  Load(combo, "Missing");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany"}));
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Germany");

  // "Other" does exist, so each load below is stopped by the one condition just changed and not by
  // a missing list.
  AddPickList("Other", "x;y");
  neighbours.explorer = false;
  Load(combo, "Other");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany"}));
  neighbours.explorer = true;

  search.fails = true;  // a failing search finds nothing
  Load(combo, "Other");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany"}));
  search.fails = false;

  // With no folder behind the alias the look-up returns Nothing, which is passed over; only an
  // error from the alias look-up itself is reported.
  neighbours.folders.clear();
  Load(combo, "Other");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany"}));
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(PickListLoaderTest, AFailingLookUpOfThePickListFolderIsReported) {
  AddPickList("Countries", "France=FR");
  // An empty alias makes the fake throw error 5, which the loader has to turn into one message box
  // instead of letting it escape.
  neighbours.pickListAlias.clear();
  Load(list, "Countries");
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // The prompt starts with the loading method and then the source of the error, so the failing
  // step can be told from the text.
  EXPECT_EQ(boxes.prompts[0].rfind("LoadPickListFromItem - SystemFolderAliases", 0), 0u) << boxes.prompts[0];
  EXPECT_NE(boxes.prompts[0].find("5\tNo folder alias for PickLists."), std::string::npos) << boxes.prompts[0];
  EXPECT_EQ(GetMember(list, "ListCount").ToLong(), 0);
}

TEST_F(PickListLoaderTest, APickListIsFoundByItsOwnNameOrFirstByItsTranslation) {
  AddPickList("Countries", "France");
  AddPickList("Laender", "Frankreich");
  neighbours.language = "German";
  // Only "Countries" has a translation; other names come back unchanged.
  translator.translate = [](const std::string& t) { return t == "Countries" ? std::string("Laender") : t; };
  PickListLoader& lists = loaders.PickLists();
  // The flag asks for the translated name first. Both items exist, so the two calls tell apart
  // which name was tried.
  EXPECT_EQ(GetMember(lists.FindPickList("Countries", false), "Subject").ToString(), "Countries");
  EXPECT_EQ(GetMember(lists.FindPickList("Countries", true), "Subject").ToString(), "Laender");
  EXPECT_TRUE(lists.FindPickList("Regions", true).IsNothing());
  search.fails = true;  // a failing search finds nothing
  EXPECT_TRUE(lists.FindPickList("Countries", false).IsNothing());
  search.fails = false;
  neighbours.folders.clear();
  EXPECT_TRUE(lists.FindPickList("Countries", false).IsNothing());
  neighbours.pickListAlias.clear();
  // Unlike LoadFromItem, FindPickList shows no message: a missing folder or a failing search gives
  // Nothing, but an error from the alias look-up reaches the caller.
  EXPECT_THROW(lists.FindPickList("Countries", false), AutomationError);
}

TEST_F(PickListLoaderTest, TheTranslatedListIsUsedWhenItExists) {
  AddPickList("Countries", "France");
  neighbours.language = "German";
  translator.translate = [](const std::string& t) { return t == "Countries" ? std::string("Laender") : t; };
  Load(list, "Countries");
  EXPECT_EQ(Rows(list), (Rows_{"France"}));
  // No "Laender" exists yet, so the translated name is tried first and the name as given is the
  // fallback.
  EXPECT_EQ(search.asked, (Rows_{"Laender", "Countries"}));
  AddPickList("Laender", "Frankreich");
  search.asked.clear();
  Load(list, "Countries");
  EXPECT_EQ(Rows(list), (Rows_{"Frankreich"}));
  // A hit on the translated name ends the look-up, so the original name is not searched for.
  EXPECT_EQ(search.asked, (Rows_{"Laender"}));
  // In English the translation is not sought.
  neighbours.language = "english";
  // The language is compared without regard to case, as "english" counts as English although the
  // fixture's default is written "English".
  search.asked.clear();
  Load(list, "Countries");
  EXPECT_EQ(search.asked, (Rows_{"Countries"}));
}

TEST_F(PickListLoaderTest, TheTextShownBeforeIsShownAgain) {
  AddPickList("Countries", "France=FR;Germany=DE");
  AddPickList("Plain", "France;Germany");
  Load(combo, "Plain");
  // Loading replaces the rows, so the text has to be remembered before and set again after; that
  // it lands on index 1 shows the row is chosen too, not just the text.
  LetMember(combo, "Text", Variant("Germany"));
  Load(combo, "Plain");
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Germany");
  EXPECT_EQ(GetMember(combo, "ListIndex").ToLong(), 1);
  // The coded list replaces the plain one, and the text still fits because the first column holds
  // "Germany" without its code.
  Load(combo, "Countries");
  EXPECT_EQ(GetMember(combo, "Text").ToString(), "Germany");
}

TEST_F(PickListLoaderTest, RowsAreSelectedFromTheFieldTheTagNames) {
  AddPickList("Colours", "Red;Green;Blue");
  // Several rows can be selected only when the list box allows it, so this has to be set before
  // the load.
  LetMember(list, "MultiSelect", Variant::Long(1));
  // The loader reads the field's name from the control's Tag and the field's value from the item
  // shown in the window, then selects the rows that match.
  LetMember(list, "Tag", Variant("PickList=Colours;FieldName=Colours"));
  LetMember(shown, "Categories", Variant(""));
  const Variant colours =
      CallMember(GetMember(shown, "UserProperties"), "Add", {Variant("Colours"), Variant::Long(outlook::olText)});
  // The value is cut at the comma and the blank after it does not count, so "Blue" is found.
  LetMember(colours, "Value", Variant("Red, Blue"));
  Load(list, "Colours");
  EXPECT_EQ(SelectedRows(list), (Rows_{"Red", "Blue"}));

  // Matching ignores case. That "Blue" is no longer selected shows the old selection does not
  // outlive the reload.
  LetMember(colours, "Value", Variant("red"));
  Load(list, "Colours");
  EXPECT_EQ(SelectedRows(list), (Rows_{"Red"}));

  // The field name runs to the end of the Tag: "Colours;SORTED" names no field.
  LetMember(list, "Tag", Variant("PickList=Colours;FieldName=Colours;SORTED"));
  Load(list, "Colours");
  EXPECT_TRUE(SelectedRows(list).empty());
}

TEST_F(PickListLoaderTest, SeveralValuesSelectEveryRowTheyName) {
  AddPickList("Colours", "Red;Green;Blue");
  LetMember(list, "MultiSelect", Variant::Long(1));
  LetMember(list, "Tag", Variant("PickList=Colours;FieldName=Categories"));
  LetMember(shown, "Categories", Variant("blue, green"));
  Load(list, "Colours");
  // The selected rows come in list order, not in the order of the value, so "blue, green" reads
  // back as Green, Blue.
  EXPECT_EQ(SelectedRows(list), (Rows_{"Green", "Blue"}));
}

TEST_F(PickListLoaderTest, AnArrayChoiceSelectsEveryRowItHolds) {
  AddPickList("Colours", "Red;Green;Blue");
  LetMember(list, "MultiSelect", Variant::Long(1));
  LetMember(list, "Tag", Variant("PickList=Colours;FieldName=Shades"));
  // A value the item hands back as an array (a multi-valued property).
  neighbours.arrayFields["Shades"] = Variant::MakeArray({Variant("BLUE"), Variant("Red")});
  Load(list, "Colours");
  EXPECT_EQ(SelectedRows(list), (Rows_{"Red", "Blue"}));
}

TEST_F(PickListLoaderTest, AFieldOfTheItemGivesTheEntries) {
  const Variant item = AddItem(MakeFolder("Products"), "Widget", {{"Sizes", Variant("S;M;L")}, {"PickValues", Variant("a;b")}});
  // An item is passed this time, so the name means a field of that item. No pick-list folder
  // exists in this test, so the rows can only come from the item.
  loaders.PickLists().LoadFromItem(list, "Sizes", true, item, "", WrapperVariant());
  EXPECT_EQ(Rows(list), (Rows_{"L", "M", "S"}));
  // On the pick list's own form, "PickValues" reads the item's qvPickValues.
  const Variant pickItem = AddItem(MakeFolder("Lists"), "Mine", {{"qvPickValues", Variant("x=1;y=2")}});
  wrapper->With("Alias", Variant("PickLists"));
  loaders.PickLists().LoadFromItem(list, "PickValues", false, pickItem, "", WrapperVariant());
  // The form's alias is "PickLists", so the coded entries are also listed whole.
  EXPECT_EQ(Rows(list), (Rows_{"x=1", "y=2"}));
}

}  // namespace
}  // namespace qv::controls::test

namespace qv::controls::test {
namespace {

// The pick lists a session keeps while the pick-list folder is unchanged:
// each load answers what a load without them answers, also after the
// folder's items change.
class KeptPickListTest : public ListLoaderTest {
 protected:
  std::vector<std::string> LoadRows(const std::string& name) {
    // The fixture's one set of loaders is used for each call, so what an earlier call kept is
    // there for the next.
    loaders.PickLists().LoadFromItem(list, name, false, Variant::Nothing(), {}, Variant::Nothing());
    return Rows(list);
  }
  // The same load by a loader that keeps nothing.
  std::vector<std::string> PlainRows(const std::string& name) {
    // Two things keep this load independent: without marks nothing is kept, and the new loaders
    // start with nothing from earlier loads. The marks are switched on again afterwards, so only
    // tests that run with them on should call this.
    neighbours.marks = false;
    ListLoaders plain{{tracer, boxes, prefix, translator, search, neighbours, neighbours, neighbours}};
    plain.PickLists().LoadFromItem(list, name, false, Variant::Nothing(), {}, Variant::Nothing());
    neighbours.marks = true;
    // Both loads fill the same list control. When a list is not found, the rows of the load before
    // are what comes back here.
    return Rows(list);
  }
  static void SetValues(const Variant& item, const std::string& values) {
    LetMember(CallMember(GetMember(item, "UserProperties"), "Find", {Variant("qvPickValues")}), "Value", Variant(values));
    // The value counts as changed in the folder only once the item is saved.
    CallMember(item, "Save");
  }
};

TEST_F(KeptPickListTest, AnUnchangedFolderIsNotSearchedAgain) {
  neighbours.marks = true;
  AddPickList("Countries", "France;Germany");
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France", "Germany"}));
  // A search without a hit is kept as well, so the second load of "Missing" below asks nothing
  // either.
  EXPECT_EQ(LoadRows("Missing"), (Rows_{"France", "Germany"}));  // none: left as it was
  search.asked.clear();
  // With the control emptied, the rows expected next can only come from the list that was kept.
  CallMember(list, "Clear");
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France", "Germany"}));
  EXPECT_EQ(LoadRows("Missing"), (Rows_{"France", "Germany"}));
  EXPECT_TRUE(search.asked.empty());
  EXPECT_EQ(LoadRows("Countries"), PlainRows("Countries"));
  // The kept load adds no search and the plain one adds exactly one, whichever of the two
  // arguments above is evaluated first.
  EXPECT_EQ(search.asked, (Rows_{"Countries"}));
}

TEST_F(KeptPickListTest, AChangedDeletedOrNewPickListShowsInTheNextLoad) {
  neighbours.marks = true;
  AddPickList("Countries", "France;Germany");
  const Variant colours = AddItem(pickFolder, "Colours", {{"qvPickValues", Variant("Red;Blue")}});
  EXPECT_EQ(LoadRows("Colours"), (Rows_{"Red", "Blue"}));
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France", "Germany"}));

  // The edit leaves the number of items in the folder as it was, so a count alone could not reveal
  // it.
  SetValues(colours, "Green");
  EXPECT_EQ(LoadRows("Colours"), (Rows_{"Green"}));
  EXPECT_EQ(LoadRows("Colours"), PlainRows("Colours"));

  // This miss is kept, and adding the list must make it void; otherwise "Regions" would stay
  // unknown for the rest of the session.
  EXPECT_EQ(LoadRows("Regions"), (Rows_{"Green"}));  // none yet: left as it was
  AddPickList("Regions", "North;South");
  EXPECT_EQ(LoadRows("Regions"), (Rows_{"North", "South"}));
  EXPECT_EQ(LoadRows("Regions"), PlainRows("Regions"));

  // After the deletion the load finds nothing and leaves the control alone, so the rows of
  // "Regions" are still there; a stale copy would show "Green".
  CallMember(colours, "Delete");
  EXPECT_EQ(LoadRows("Colours"), (Rows_{"North", "South"}));
  EXPECT_EQ(LoadRows("Colours"), PlainRows("Colours"));
}

TEST_F(KeptPickListTest, TheLanguageOfTheMomentChoosesTheList) {
  neighbours.marks = true;
  AddPickList("Countries", "France");
  AddPickList("Laender", "Frankreich");
  translator.translate = [](const std::string& t) { return t == "Countries" ? std::string("Laender") : t; };
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France"}));
  // The folder is unchanged, so only the language can lead to the other list. A list kept under
  // the requested name alone would still answer "France".
  neighbours.language = "German";
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"Frankreich"}));
  EXPECT_EQ(LoadRows("Countries"), PlainRows("Countries"));
  neighbours.language = "English";
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France"}));
}

TEST_F(KeptPickListTest, AnotherPickListFolderIsSearchedAfresh) {
  neighbours.marks = true;
  AddPickList("Countries", "France");
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"France"}));
  const Variant other = MakeFolder("Other Lists");
  AddItem(other, "Countries", {{"qvPickValues", Variant("Spain")}});
  // The alias stays the same and now leads to another folder, so what was kept must be tied to the
  // folder itself and not to its alias.
  neighbours.folders["picklists"] = other;
  EXPECT_EQ(LoadRows("Countries"), (Rows_{"Spain"}));
  EXPECT_EQ(LoadRows("Countries"), PlainRows("Countries"));
}

}  // namespace
}  // namespace qv::controls::test
