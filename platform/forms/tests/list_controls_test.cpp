// List box and combo box: rows, columns, the current row, selection and the
// errors the real controls raise, reached by name as scripts reach them.
#include <gtest/gtest.h>

#include "platform/forms/form_page.h"
#include "platform/forms/list_controls.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"

namespace qv::forms {
namespace {

using testing::EventLog;

class ListFixture : public ::testing::Test {
 protected:
  // A folder list as the loaders fill one: shown text, key and EntryID in hidden columns.
  void SetUp() override {
    combo->SetColumnCount(3);
    combo->SetColumnWidths(";0;0");
    const char* rows[][3] = {{"Acme", "SK1", "EID1"}, {"Beta", "SK2", "EID2"}, {"Gamma", "SK3", "EID3"}};
    for (auto& r : rows) {
      combo->AddItem(Variant(r[0]));
      long row = combo->ListCount() - 1;
      combo->SetColumn(1, row, Variant(r[1]));
      combo->SetColumn(2, row, Variant(r[2]));
    }
  }
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("General");
  std::shared_ptr<ComboBox> combo = page->Add<ComboBox>("cboCompany");
};

TEST_F(ListFixture, ColumnAndListAddressTheSameCellsByName) {
  Object& c = *combo;
  EXPECT_EQ(c.Get("ListCount").ToLong(), 3);
  EXPECT_EQ(c.Call("Column", Args{Variant(2), Variant(1)}).ToString(), "EID2");
  EXPECT_EQ(c.Call("List", Args{Variant(1), Variant(2)}).ToString(), "EID2");
  EXPECT_EQ(c.Get("ColumnWidths").ToString(), ";0;0");
  // A column never written reads Null.
  combo->AddItem(Variant("Delta"));
  EXPECT_TRUE(c.Call("Column", Args{Variant(1), Variant(3)}).IsNull());
}

TEST_F(ListFixture, ColumnAloneReadsTheCurrentRow) {
  combo->SetListIndex(2);
  EXPECT_EQ(combo->Call("Column", Args{Variant(1)}).ToString(), "SK3");
  EXPECT_EQ(combo->Text(), "Gamma");
  EXPECT_EQ(combo->GetValue().ToString(), "Gamma");
}

TEST_F(ListFixture, ErrorsOfBadIndexes) {
  struct Bad {
    const char* what;
    std::function<void()> f;
    std::int32_t number;
  } cases[] = {
      {"ListIndex past the end", [&] { combo->Let("ListIndex", Variant(3)); }, 380},
      {"ListIndex below -1", [&] { combo->Let("ListIndex", Variant(-2)); }, 380},
      {"Column row past the end", [&] { combo->Call("Column", Args{Variant(0), Variant(5)}); }, 381},
      {"Column number 10", [&] { combo->Call("Column", Args{Variant(10), Variant(0)}); }, 381},
      {"Selected past the end", [&] { combo->Call("Selected", Args{Variant(9)}); }, 381},
      {"RemoveItem past the end", [&] { combo->Call("RemoveItem", Args{Variant(3)}); }, 5},
      {"AddItem at a gap", [&] { combo->Call("AddItem", Args{Variant("x"), Variant(9)}); }, 5},
      {"ColumnCount 11", [&] { combo->Let("ColumnCount", Variant(11)); }, 380},
      {"ListIndex not a number", [&] { combo->Let("ListIndex", Variant("abc")); }, 380},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.f), c.number) << c.what;
  // Nothing changed on the way.
  EXPECT_EQ(combo->ListCount(), 3);
  EXPECT_EQ(combo->ListIndex(), -1);
}

TEST_F(ListFixture, AddItemAtAnIndexAndRemoveItemKeepTheCurrentRow) {
  combo->SetListIndex(1);  // Beta
  combo->AddItem(Variant("Alpha"), 0);
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(combo->Text(), "Beta");
  combo->RemoveItem(0);
  EXPECT_EQ(combo->ListIndex(), 1);
  EventLog log(*combo);
  combo->RemoveItem(1);  // the current row goes
  EXPECT_EQ(combo->ListIndex(), -1);
  EXPECT_EQ(log.Names(), "Change");
}

TEST_F(ListFixture, BoundColumnDecidesTheValue) {
  combo->SetBoundColumn(3);
  combo->SetListIndex(0);
  EXPECT_EQ(combo->GetValue().ToString(), "EID1");
  combo->SetValue(Variant("EID3"));
  EXPECT_EQ(combo->ListIndex(), 2);
  combo->SetBoundColumn(0);
  EXPECT_EQ(combo->GetValue().ToLong(), 2);
}

TEST_F(ListFixture, ClearEmptiesTheTextAsTheLoadersExpect) {
  combo->SetText("Beta");
  EventLog log(*combo);
  combo->Clear();
  EXPECT_EQ(combo->ListCount(), 0);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_TRUE(combo->GetValue().IsNull());
  EXPECT_EQ(log.Names(), "Change");
}

TEST(ComboStyles, ADropDownListRefusesTextThatIsNoEntry) {
  auto page = std::make_shared<FormPage>("General");
  auto combo = page->Add<ComboBox>("cboRegion");
  combo->Let("Style", Variant(2));
  combo->AddItem(Variant("North"));
  EXPECT_EQ(ErrorNumberOf([&] { combo->Let("Text", Variant("South")); }), 380);
  combo->Let("Text", Variant("north"));
  EXPECT_EQ(combo->ListIndex(), 0);
  // Typing picks the next entry that begins with the letter.
  combo->AddItem(Variant("Nowhere"));
  combo->UserType("n");
  EXPECT_EQ(combo->ListIndex(), 1);
}

TEST(ListBoxes, MultiSelectKeepsOneMarkPerRowAndValueIsNull) {
  auto page = std::make_shared<FormPage>("General");
  auto list = page->Add<ListBox>("lstColours");
  list->SetMultiSelect(1);
  for (const char* c : {"Red", "Green", "Blue"}) list->AddItem(Variant(c));
  EventLog log(*list);
  list->Call("Selected", Args{Variant(0)});  // read only
  Args idx{Variant(2)};
  list->Let("Selected", idx, Variant(true));
  list->SetSelected(0, true);
  list->SetSelected(0, true);  // no change, no event
  EXPECT_TRUE(list->Selected(0));
  EXPECT_FALSE(list->Selected(1));
  EXPECT_TRUE(list->Selected(2));
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_TRUE(list->GetValue().IsNull());
  EXPECT_EQ(log.Names(), "Change Change");
}

TEST(ListBoxes, SingleSelectSelectedMovesTheCurrentRow) {
  auto page = std::make_shared<FormPage>("General");
  auto list = page->Add<ListBox>("lst");
  for (const char* c : {"a", "b"}) list->AddItem(Variant(c));
  list->SetSelected(1, true);
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(list->Text(), "b");
  list->SetSelected(1, false);
  EXPECT_EQ(list->ListIndex(), -1);
  EXPECT_EQ(ErrorNumberOf([&] { list->SetText("zzz"); }), 380);
}

TEST(ListBoxes, CheckBoxListRaisesItemCheckForCodeAndPerson) {
  auto form = std::make_shared<FormPage>("p");
  auto list = form->Add<ListBox>("lstTables");
  list->SetDialect(Dialect::WindowForm);
  list->SetStyle(1);
  for (const char* c : {"Contacts", "Companies"}) list->AddItem(Variant(c));
  ASSERT_TRUE(list->HasCheckBoxes());
  EventLog log(*list);
  list->SetSelected(1, true);        // by code
  list->UserCheck(0, true);          // by a person: the box, then the row becomes current
  EXPECT_EQ(log.Lines()[0], "ItemCheck 1");
  EXPECT_EQ(log.Lines()[1], "ItemCheck 0");
  EXPECT_EQ(log.Names(), "ItemCheck ItemCheck Change Click");
  EXPECT_TRUE(list->Selected(0));
  EXPECT_TRUE(list->Selected(1));
  EXPECT_EQ(list->ListIndex(), 0);
  EXPECT_EQ(list->SelCount(), 2);

  // Clearing every tick tells each one, as a tick by code does.
  list->AddItem(Variant("Journals"));
  list->SetAllSelected(false);
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_EQ(log.Names(), "ItemCheck ItemCheck Change Click ItemCheck ItemCheck");
  list->SetAllSelected(true);
  EXPECT_EQ(list->SelCount(), 3);
}

TEST(ListBoxes, AFormsOptionListTellsTicksByChangeAndAClickTogglesTheRow) {
  auto page = std::make_shared<FormPage>("General");
  auto list = page->Add<ListBox>("lstColours");
  list->Let("ListStyle", Variant(1));
  list->Let("MultiSelect", Variant(1));
  for (const char* c : {"Red", "Green"}) list->AddItem(Variant(c));
  EventLog log(*list);
  list->SetSelected(0, true);
  list->UserSelect(1);
  list->UserSelect(1);
  EXPECT_EQ(log.Names(), "Change Change Change");
  EXPECT_TRUE(list->Selected(0));
  EXPECT_FALSE(list->Selected(1));
}

TEST(ComboStyles, ASimpleComboSelectsItsCurrentRow) {
  auto page = std::make_shared<FormPage>("General");
  auto combo = page->Add<ComboBox>("cbo");
  combo->SetStyle(1);
  for (const char* c : {"a", "b"}) combo->AddItem(Variant(c));
  combo->SetListIndex(1);
  EXPECT_TRUE(combo->Selected(1));
  EXPECT_FALSE(combo->Selected(0));
}

TEST(ListBoxes, SortedListsInsertInOrderAndReportNewIndex) {
  auto page = std::make_shared<FormPage>("General");
  auto list = page->Add<ListBox>("lst");
  list->SetSorted(true);
  for (const char* c : {"pear", "Apple", "fig"}) list->AddItem(Variant(c));
  EXPECT_EQ(list->TextOf(0), "Apple");
  EXPECT_EQ(list->TextOf(1), "fig");
  EXPECT_EQ(list->TextOf(2), "pear");
  EXPECT_EQ(list->NewIndex(), 1);
}

TEST(ListBoxes, ListArrayRoundTrips) {
  auto page = std::make_shared<FormPage>("General");
  auto list = page->Add<ListBox>("lst");
  list->SetColumnCount(2);
  SafeArray a;
  a.lower = {0, 0};
  a.count = {2, 2};
  a.data = {Variant("a"), Variant("b"), Variant("1"), Variant("2")};  // first index fastest
  list->Let("List", Variant(a));
  EXPECT_EQ(list->ListCount(), 2);
  EXPECT_EQ(list->List(1, 0).ToString(), "b");
  EXPECT_EQ(list->List(1, 1).ToString(), "2");
  Variant back = list->Get("List");
  ASSERT_TRUE(back.IsArray());
  EXPECT_EQ(back.AsArray().data[back.AsArray().Offset({0, 1})].ToString(), "1");
}

}  // namespace
}  // namespace qv::forms
