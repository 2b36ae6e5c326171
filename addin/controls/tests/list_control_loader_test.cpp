// A list control's Tag chooses where its rows come from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/controls/tests/list_loader_fixture.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/sqlite/database.h"

namespace qv::controls::test {
namespace {

using Rows_ = std::vector<std::string>;

// Prepares pick lists, a field on the shown item and two folders, then loads the same list box
// under different tags. Rows are stored out of alphabetical order so that sorting is visible in
// the result.
class ListControlLoaderTest : public ListLoaderTest {
 protected:
  void SetUp() override {
    ListLoaderTest::SetUp();
    AddPickList("Categories", "b;c;a");
    AddPickList("Companies", "Acme;Beta");
    // A text property whose value holds its rows separated by semicolons, like a pick list.
    const Variant shades =
        CallMember(GetMember(shown, "UserProperties"), "Add", {Variant("Shades"), Variant::Long(outlook::olText)});
    LetMember(shades, "Value", Variant("x;z;y"));
    // The shown item is not saved yet: folders are listed only when their
    // class is known and is no association folder.
    neighbours.associations["contacts"] = 0;
    // The keys are in lower case although the tags write "Contacts" and "PickLists".
    neighbours.associations["picklists"] = 0;
    const Variant contacts = MakeFolder("Contacts");
    // Nick is a second column for the BoundColumn case, with values that differ from the subjects.
    AddItem(contacts, "Zoe", {{"Nick", Variant("z")}});
    AddItem(contacts, "Adam", {{"Nick", Variant("a")}});
    controlWrapper->With("Journal", Variant(false)).With("GetClassItem", list);
  }

  // The row "before" is a marker: it survives if the tag loads nothing and is gone once a source
  // has filled the list. Journal is reset as well, so each call starts from the same state.
  Rows_ LoadTagged(const std::string& tag) {
    CallMember(list, "Clear");
    CallMember(list, "AddItem", {Variant("before")});
    LetMember(list, "Tag", Variant(tag));
    controlWrapper->With("Journal", Variant(false));
    // A copy of the reference, because the loader takes the control by reference and may assign to
    // it.
    Variant control = list;
    loaders.LoadListControl(WrapperVariant(), Variant(ObjectPtr(controlWrapper)), control);
    return Rows(list);
  }

  bool Journal() const { return controlWrapper->Value("Journal").ToBool(); }

  runtime::test::FakePtr controlWrapper = runtime::test::FakeWrapper::Make("clsListBox");
};

TEST_F(ListControlLoaderTest, TheTagChoosesTheSource) {
  struct Case {
    const char* tag;
    Rows_ rows;
  };
  // Sorted counts by its presence, so Sorted=False still sorts. With two sources, as in
  // Field=Shades;PickList=Companies, the Field rows are loaded. The order of Field and FieldName
  // matters: FieldName last leaves the list alone, Field last loads the rows. Restriction filters
  // folder items by an Outlook condition, but pick list rows by text: "B" keeps Beta.
  const std::vector<Case> cases{
      {"PickList=Categories;Sorted", {"a", "b", "c"}},
      {"PickList =Categories", {"b", "c", "a"}},
      {"PickList=Categories;Sorted=False", {"a", "b", "c"}},
      {"Field=Shades;PickList=Companies", {"x", "z", "y"}},
      {"Fields=Shades", {"x", "z", "y"}},
      {"Field=Shades;FieldName=Shades", {"before"}},
      {"FieldName=Shades;Field=Shades", {"x", "z", "y"}},
      {"Folder=Contacts", {"Zoe", "Adam"}},
      {"Folder=Contacts;Sorted", {"Adam", "Zoe"}},
      {"Folder=Contacts;BoundColumn=Nick", {"z", "a"}},
      {"Alias=Contacts;Folder=PickLists", {"Categories", "Companies"}},
      {"Folder=Contacts;Restriction=[Subject] = 'Adam'", {"Adam"}},
      {"PickList=Companies;Restriction=B", {"Beta"}},
      {"connectionsource=nowhere.db", {"before"}},
      {"Preload=True", {"before"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadTagged(c.tag), c.rows) << c.tag;
  EXPECT_TRUE(boxes.prompts.empty());
  // Without a known class for the folder the same tag loads nothing, because the shown item is
  // unsaved.
  neighbours.associations.erase("contacts");
  EXPECT_EQ(LoadTagged("Folder=Contacts"), (Rows_{"before"}));
}

TEST_F(ListControlLoaderTest, TheJournalFlagIsSetWhenTheScanReachesIt) {
  ado::testing::TempDir dir;
  const std::string path = dir.File("names.db");
  {
    // The inner block closes this connection before the loader opens the same file.
    sql::Db db(path, sql::Db::Mode::Create, {qv::err::E_FAIL, "test"});
    db.Exec("CREATE TABLE Names(Name TEXT)");
    db.Exec("INSERT INTO Names VALUES ('One'), ('Two')");
  }
  // Journal stands after the source that fills the list, so the scan ends before reaching it and
  // the flag stays false. In the next call it stands first and is set.
  EXPECT_EQ(LoadTagged("connectionsource=" + path + ";RecordSet=Names;BoundColumn=Name;Journal"), (Rows_{"One", "Two"}));
  EXPECT_FALSE(Journal());
  EXPECT_EQ(LoadTagged("Journal;connectionsource=" + path + ";RecordSet=Names;BoundColumn=Name"), (Rows_{"One", "Two"}));
  EXPECT_TRUE(Journal());
  EXPECT_EQ(LoadTagged("Journal"), (Rows_{"before"}));
  EXPECT_TRUE(Journal());
  // Presence alone sets the flag; the value "No" is not looked at.
  EXPECT_EQ(LoadTagged("Journal=No"), (Rows_{"before"}));
  EXPECT_TRUE(Journal());
}

TEST_F(ListControlLoaderTest, AnEmptyTagChangesNothing) {
  EXPECT_EQ(LoadTagged(""), (Rows_{"before"}));
  EXPECT_FALSE(Journal());
}

TEST_F(ListControlLoaderTest, AMissingControlIsTakenFromItsWrapperAndWrittenBack) {
  LetMember(list, "Tag", Variant("PickList=Companies"));
  Variant control;
  // The control goes in empty. The loader must fetch it through GetClassItem, fill it and hand it
  // back through the reference, which the identity check below confirms.
  loaders.LoadListControl(WrapperVariant(), Variant(ObjectPtr(controlWrapper)), control);
  EXPECT_EQ(control.AsObject(), list.AsObject());
  EXPECT_EQ(Rows(list), (Rows_{"Acme", "Beta"}));

  // Neither a control nor a wrapper: nothing happens.
  Variant none = Variant::Nothing();
  loaders.LoadListControl(WrapperVariant(), Variant::Nothing(), none);
  EXPECT_TRUE(none.IsNothing());

  // A wrapper that cannot hand its control over is reported.
  auto broken = runtime::test::FakeWrapper::Make("clsComboBox");
  // The getter throws, and the loader must turn that into one message instead of letting the error
  // reach its caller.
  broken->WithGetter("GetClassItem", [](Args&) -> Variant { throw AutomationError(91, "clsComboBox", "gone"); });
  Variant missing;
  loaders.LoadListControl(WrapperVariant(), Variant(ObjectPtr(broken)), missing);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // rfind from position 0 tests for a prefix, so the rest of the message may change freely.
  EXPECT_EQ(boxes.prompts[0].rfind("LoadListControl - clsComboBox", 0), 0u) << boxes.prompts[0];
}

}  // namespace
}  // namespace qv::controls::test
