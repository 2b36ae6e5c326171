// The post wrapper's own behaviour over the client's own posts and windows:
// the E-mail folder's refusal, the body of a new post, the history items
// (their alias and their change rows in the grid), the changes it notes,
// the pick values, the link fields and the parameter refresh of its writes
// and closes.
#include "addin/items/post_item_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/items/field_change_view.h"
#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/pick_value_list.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/links/field_change_rows.h"
#include "addin/runtime/execution_log.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form_page.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using test::PostRoadHandlers;

// The session's answers to the post's behaviour, as each test sets them.
struct PostNeighboursFake : PostItemFolders, PostItemSettings, PostItemRecords, PostItemWindows {
  // Each system folder's alias equals its name here; a name not listed raises in
  // SystemFolderAlias.
  std::map<std::string, std::string> systemAliases{
      {"E-mail", "E-mail"}, {"PickLists", "PickLists"}, {"Field Changes", "Field Changes"}};
  std::string folderAlias = "Parameters";
  std::string parentAlias = "Quorvel";
  bool refreshOn = true;
  std::string columns;
  // One map serves as the fields of whichever item is asked about, since the methods below ignore
  // their item argument. Tests therefore set it anew for each case.
  std::map<std::string, Variant> fields;
  // No value means that the form has no list box, while an empty vector means a list box without
  // entries; the save treats the two differently.
  std::optional<std::vector<std::string>> pickValues;
  std::vector<std::string> calls;

  std::string SystemFolderAlias(const std::string& name) override {
    auto it = systemAliases.find(name);
    if (it == systemAliases.end()) Raise(5, "SystemFolderAliases", "no such system folder");
    return it->second;
  }
  std::string FolderAliasOf(const Variant&) override { return folderAlias; }
  std::string ParentFolderAliasOf(const Variant&) override { return parentAlias; }
  bool RefreshParametersOn() override { return refreshOn; }
  std::string FieldChangeColumns() override { return columns; }
  void ReloadParameters() override { calls.push_back("ReloadParameters"); }
  void ReloadParametersAfterClose() override { calls.push_back("ReloadParametersAfterClose"); }
  void EmptyPickListCache() override { calls.push_back("EmptyPickListCache"); }
  Variant FieldValue(const Variant&, const std::string& name) override {
    auto it = fields.find(name);
    // An absent field reads as empty text and does not raise.
    return it == fields.end() ? Variant(std::string()) : it->second;
  }
  bool EnsureTextField(const Variant&, const std::string& name) override {
    // try_emplace adds the field only when it is missing, so a value set by the test survives.
    fields.try_emplace(name, Variant(std::string()));
    return true;
  }
  void WriteTextField(const Variant&, const std::string& name, const std::string& value) override {
    calls.push_back("Write " + name + "=" + value);
    fields[name] = Variant(value);
  }
  // Only the call and its flags are recorded, for example "UpdateQvLinks(clsPostItem, no save)";
  // no search key is written, so the fields stay as the test set them.
  void UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) override {
    calls.push_back(std::string("UpdateQvLinks(") + TypeNameOf(wrapper) + (noSave ? ", no save" : ", save") +
                    (force ? ", forced)" : ")"));
  }
  // Writes to the client's item itself and records nothing in calls, so a test sees the effect in
  // the item's Body.
  void ClearBody(const Variant& item) override { LetMember(item, "Body", Variant(std::string())); }
  std::optional<std::vector<std::string>> PickValueEntries(const Variant&) override { return pickValues; }
  void ShowNewMail() override { calls.push_back("ShowNewMail"); }
};

// A marker put into a cell below the header before the rows are shown; if it is still there
// afterwards, the grid was not filled.
constexpr const char* kPostFormCell = "as the form has it";

class PostItemClassTest : public outlook::testing::ClientTest {
 protected:
  // The item's window opens with a post wrapper of the alias given, made
  // and bound as the routing does; false when its opening was cancelled.
  bool Open(const outlook::ItemPtr& item, const std::string& alias, bool kill = false) {
    // The alias and the kill flag are captured by value, and the handler runs inside Display.
    // Everything it sets up is therefore in place while the window is still opening.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, alias, kill](Args& a) {
      wrapper = factory.NewItemWrapper("clsPostItem");
      LetMember(wrapper, "Alias", Variant(alias));
      Target(wrapper).Set("SetPostObject", a[0]);
      // Set after the binding but before Display returns, so the opening already finds the window
      // killed.
      if (kill) LetMember(wrapper, "KillItem", Variant(true));
      auto window = std::dynamic_pointer_cast<outlook::Inspector>(a[0].AsObject());
      // The history form's grid, as the form shows it before the rows.
      grid = window->ModifiedFormPages()->Add("Message")->Add<forms::FlexGrid>("grdFieldChanges");
      // gridTag is copied at this moment, so a test must set it before it calls Open.
      grid->SetTag(gridTag);
      grid->SetWidth(500);
      grid->SetTextMatrix(1, 1, kPostFormCell);
    });
    // A cancelled opening makes Display return null; that is what Open reports as false.
    const bool opened = item->Display() != nullptr;
    hook_.Disconnect();
    return opened;
  }
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // Saving first makes the post a stored one, which the behaviour tells apart from a new post when
  // it decides whether to empty the body.
  outlook::ItemPtr StoredPost(const std::string& subject) {
    auto stored = NewItem(outlook::olPostItem);
    stored->SetField("Subject", Variant(subject));
    stored->Save();
    return stored;
  }
  // Raises the event alone and leaves the field untouched, so a test can name a property without
  // having to change it.
  void RaiseChange(const outlook::ItemPtr& item, const char* event, const std::string& name) {
    Args args{Variant(name)};
    item->Events().Raise(event, args);
  }

  PostRoadHandlers handlers;
  PostNeighboursFake fake;
  modQVL::ExecutionLog tracer;
  // The one fake stands in for all four interfaces, so their calls land in a single list and their
  // order can be compared.
  PostItemClass post{{fake, fake, fake, fake}};
  ItemClassBehaviours classes{{"clsPostItem", &post}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  std::shared_ptr<forms::FlexGrid> grid;
  std::string gridTag;

 private:
  Connection hook_;
};

TEST_F(PostItemClassTest, TheEmailFolderKeepsNoPostAndShowsANewMessageUnlessTheWindowWasKilled) {
  // The alias is matched with its letter case: "E-mail" is refused, while "e-mail" opens. A killed
  // window is refused as well, but no new message is shown for it.
  const struct {
    const char* name;
    const char* alias;
    bool kill;
    bool opens;
    bool mailShown;
  } cases[] = {
      {"a new post in the E-mail folder", "E-mail", false, false, true},
      {"the same, killed by the routing", "E-mail", true, false, false},
      {"a folder named like it in another case", "e-mail", false, true, false},
      {"a parameter", "Parameters", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.calls.clear();
    handlers.calls.clear();
    auto item = NewItem(outlook::olPostItem);
    EXPECT_EQ(Open(item, c.alias, c.kill), c.opens);
    EXPECT_EQ(fake.calls == std::vector<std::string>{"ShowNewMail"}, c.mailShown);
    // wrapper is still the fixture's after a refused opening, so its flags can be read although
    // its window never appeared.
    EXPECT_EQ(GetMember(wrapper, "OpenEvent").ToBool(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(handlers.calls.back(), "DropUnopenedWrapper");
      EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing()) << "the wrapper went with its window";
    }
  }
}

TEST_F(PostItemClassTest, APostOpensWhateverSetAssociatedAnswers) {
  for (bool associates : {true, false}) {
    SCOPED_TRACE(associates ? "SetAssociated True" : "SetAssociated False");
    // This answer is the only thing that differs between the two rounds; the opening must succeed
    // with either.
    handlers.answers["SetAssociated"] = associates;
    handlers.calls.clear();
    ASSERT_TRUE(Open(StoredPost("Opened"), "Parameters"));
    EXPECT_TRUE(Wrapper().openEvent);
    EXPECT_FALSE(Wrapper().killItem);
    EXPECT_TRUE(handlers.calls.empty()) << "no wrapper dropped";
  }
  handlers.answers["SetAssociated"] = true;
}

TEST_F(PostItemClassTest, ANewPostOpensWithAnEmptyBodyThatCountsAsNoChange) {
  auto item = NewItem(outlook::olPostItem);
  // The post has not been saved, so it counts as new and its body is emptied on opening. The
  // second half repeats the opening with a stored post, whose body must survive.
  item->SetField("Body", Variant(std::string("from the form's template")));
  ASSERT_TRUE(Open(item, "Parameters"));
  EXPECT_EQ(item->GetField("Body").ToString(), "");
  EXPECT_FALSE(Wrapper().itemChanged);
  EXPECT_FALSE(Wrapper().propertiesChanged);
  EXPECT_TRUE(handlers.calls.empty()) << "the emptied body is not logged";

  auto stored = StoredPost("Kept Body");
  stored->SetField("Body", Variant(std::string("stays")));
  stored->Save();
  ASSERT_TRUE(Open(stored, "Parameters"));
  EXPECT_EQ(stored->GetField("Body").ToString(), "stays") << "a stored post keeps its body";
}

TEST_F(PostItemClassTest, APostBelowTheHistoryFolderOpensAsAHistoryItem) {
  // The parent's alias is compared without regard to letter case, and a match replaces the
  // wrapper's alias with the system folder's spelling: "Changes 2026" below "field changes" opens
  // as "Field Changes". Below any other parent in the table the alias stays as given.
  const struct {
    const char* alias;
    const char* parent;
    const char* opensAs;
  } cases[] = {
      {"Changes 2026", "Field Changes", "Field Changes"},
      {"Changes 2026", "field changes", "Field Changes"},
      {"PickLists", "Quorvel", "PickLists"},
      {"Field Changes", "Quorvel", "Field Changes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + " below " + c.parent);
    fake.parentAlias = c.parent;
    ASSERT_TRUE(Open(StoredPost("History"), c.alias));
    EXPECT_EQ(GetMember(wrapper, "Alias").ToString(), c.opensAs);
  }
}

// Change rows as the history writes them: the link fields' rows among the
// user's changes.
std::string PostChangeRowsXml() {
  // Two of the four rows, qvRS and Links, belong to link fields and must be filtered out; they are
  // mixed with the others so that the filter cannot pass by cutting off one end.
  auto rows = links::NewChangeRows();
  const struct {
    const char* field;
    const char* oldValue;
    const char* newValue;
  } changes[] = {{"qvRS", "a", "b"}, {"Email1Address", "ann@old.example", "ann@new.example"},
                 {"Links", "", "x"}, {"JobTitle", "Clerk", "Manager"}};
  for (const auto& c : changes) {
    rows->AddNew();
    // Values go in by column position: 2 is the field's name, 3 the old value, 4 the new value and
    // 5 the action. Column 1 is left unset.
    rows->SetValue(0, Variant(std::string("00AB")));
    rows->SetValue(2, Variant(std::string(c.field)));
    rows->SetValue(3, Variant(std::string(c.oldValue)));
    rows->SetValue(4, Variant(std::string(c.newValue)));
    rows->SetValue(5, Variant(std::string("E")));
    // Commits the row begun by AddNew before the next one starts.
    rows->Update();
  }
  return rows->SaveToString();
}

TEST_F(PostItemClassTest, AHistoryItemShowsItsChangeRowsButNotThoseOfTheLinkFields) {
  // Must be in place before Open, because the grid is filled during the opening.
  fake.fields["qvXML"] = Variant(PostChangeRowsXml());
  ASSERT_TRUE(Open(StoredPost("Ann Smith"), "Field Changes"));
  // One header row and the two rows left after the link fields are dropped.
  ASSERT_EQ(grid->Rows(), 3);
  const std::vector<std::vector<std::string>> shown{{"Field", "Old Value", "New Value", "Action"},
                                                    {"Email1Address", "ann@old.example", "ann@new.example", "E"},
                                                    {"JobTitle", "Clerk", "Manager", "E"}};
  ASSERT_EQ(grid->Cols(), 4);
  for (long r = 0; r < 3; ++r) {
    for (long c = 0; c < 4; ++c) EXPECT_EQ(grid->TextMatrix(r, c), shown[r][c]) << r << "," << c;
  }
  EXPECT_TRUE(Wrapper().openEvent);
}

TEST_F(PostItemClassTest, TheColumnSetParameterLaysTheGridOutByItsLines) {
  // A plain list of widths is not taken as a layout, so the first case gets the four standard
  // columns. In the line form each line makes one column, the final line break adds none, and a
  // column without a caption is headed by its field's name, as OutlookFieldName shows. A line with
  // an unknown field still takes up a column, but its width of 100 is not applied and reads as -1.
  const struct {
    const char* name;
    const char* columns;
    long cols;
    std::vector<double> widths;
    std::string header1;
  } cases[] = {
      {"the width list the parameter is made with", "0,1995,3165,3270,0,1485,1200,2385", 4,
       {2400, 3200, 3200, 800}, "Old Value"},
      {"lines", "ColumnName=NewValue;ColumnCaption=Now;ColumnWidth=900\nFieldName=OutlookFieldName;Width=1200\n", 2,
       {900, 1200}, "OutlookFieldName"},
      {"a line naming no field of the rows", "FieldName=Nope;Width=100\nFieldName=OldValue;Width=1200", 2, {-1, 1200},
       "OldValue"},
  };
  fake.fields["qvXML"] = Variant(PostChangeRowsXml());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.columns = c.columns;
    ASSERT_TRUE(Open(StoredPost("Layout"), "Field Changes"));
    EXPECT_EQ(grid->Cols(), c.cols);
    for (std::size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(grid->ColWidth(static_cast<long>(i)), c.widths[i]) << i;
    EXPECT_EQ(grid->TextMatrix(0, 1), c.header1);
  }
}

TEST_F(PostItemClassTest, TheGridTagSetsItsWidthAndRowsThatCannotBeReadLeaveItAsTheFormHasIt) {
  // The grid starts at width 500, so 9000 can only come from the tag. The last two cases carry the
  // same tag and still expect 500: when the rows cannot be read, not even the width is touched.
  const struct {
    const char* name;
    std::string xml;
    const char* tag;
    double width;
    bool filled;
  } cases[] = {
      {"tagged width", PostChangeRowsXml(), "Width=9000", 9000, true},
      {"no width in the tag", PostChangeRowsXml(), "Sorted=True", 500, true},
      {"empty rows text", "", "Width=9000", 500, false},
      {"text that is no row set", "<xml>not rows</xml>", "Width=9000", 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.fields["qvXML"] = Variant(c.xml);
    gridTag = c.tag;
    ASSERT_TRUE(Open(StoredPost("Tagged"), "Field Changes"));
    EXPECT_EQ(grid->Width(), c.width);
    EXPECT_EQ(grid->TextMatrix(1, 1) != kPostFormCell, c.filled);
    EXPECT_TRUE(Wrapper().openEvent) << "the window opens all the same";
  }
}

TEST_F(PostItemClassTest, TheReadMarkAndTheOpeningsOwnChangesAreNoChanges) {
  // UnRead is passed over only as a built-in property. A user property of the same name is noted
  // like any other, so the event matters as well as the name.
  const struct {
    const char* name;
    const char* event;
    const char* property;
    bool noted;
  } cases[] = {
      {"a built-in property", "PropertyChange", "Subject", true},
      {"the read mark", "PropertyChange", "UnRead", false},
      {"a user property", "CustomPropertyChange", "qvStatus", true},
      {"a user property named like the read mark", "CustomPropertyChange", "UnRead", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(StoredPost("Changes"), "PickLists"));
    // Clears what the opening recorded, so that only the raised change is compared.
    handlers.calls.clear();
    RaiseChange(std::static_pointer_cast<outlook::Item>(Wrapper().Item().AsObject()), c.event, c.property);
    // The order is part of the check: the change is logged first, and the common handler runs
    // after it.
    const std::vector<std::string> noted{std::string("LogFieldChanges:") + c.property,
                                         std::string("CommonPropertyChangeEventHandler:") + c.property};
    EXPECT_EQ(handlers.calls, c.noted ? noted : std::vector<std::string>{});
    EXPECT_EQ(Wrapper().itemChanged, c.noted);
    EXPECT_EQ(Wrapper().propertiesChanged, c.noted);
  }
  // While the window opens a user property's change is still noted, a
  // built-in one's is not.
  auto item = StoredPost("Opening");
  // The hook raises both kinds of change from within the item's own Open event, while the opening
  // is not yet finished.
  auto hookOpen = item->Events().On("Open", [&](Args&) {
    RaiseChange(item, "PropertyChange", "Subject");
    RaiseChange(item, "CustomPropertyChange", "qvElement");
  });
  handlers.calls.clear();
  ASSERT_TRUE(Open(item, "PickLists"));
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"LogFieldChanges:qvElement", "CommonPropertyChangeEventHandler:qvElement"}));
  // The user property's change reached the handlers, yet the item must not count as changed once
  // the window is open.
  EXPECT_FALSE(Wrapper().itemChanged);
}

TEST_F(PostItemClassTest, SavingAPickListOrFieldMappingPostTakesTheListBoxEntries) {
  using V = std::vector<std::string>;
  // The entries are joined with semicolons into qvPickValues and the old qvElement is emptied.
  // Only the pick list folder, matched in any letter case, then empties the cache. Without a list
  // box nothing is written, but the cache is emptied all the same; an unchanged post triggers none
  // of this.
  const struct {
    const char* name;
    const char* folder;
    bool changed;
    std::optional<V> entries;
    V calls;
  } cases[] = {
      {"an edited pick list", "PickLists", true, V{"Open", "Closed", "Lost"},
       {"Write qvPickValues=Open;Closed;Lost", "Write qvElement=", "EmptyPickListCache"}},
      {"an emptied pick list", "picklists", true, V{}, {"Write qvPickValues=", "Write qvElement=", "EmptyPickListCache"}},
      {"a pick list whose form has no list box", "PickLists", true, std::nullopt, {"EmptyPickListCache"}},
      {"a field mapping", "Field Mappings", true, V{"Subject=3604510", "Body=Body"},
       {"Write qvPickValues=Subject=3604510;Body=Body", "Write qvElement="}},
      {"a pick list saved unchanged", "PickLists", false, V{"Open"}, {}},
      {"a parameter", "Parameters", true, V{"Open"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.folderAlias = c.folder;
    fake.pickValues = c.entries;
    // The search key is filled in so that the save does not add an UpdateQvLinks call to the
    // expected list.
    fake.fields = {{"qvSearchKey", Variant(std::string("0A0B"))}, {"qvElement", Variant(std::string("Lost"))}};
    auto item = StoredPost("List");
    ASSERT_TRUE(Open(item, c.folder));
    if (c.changed) item->SetField("Subject", Variant(std::string("List edited")));
    // Leaves out calls made by the opening or the edit, so that the list holds the save's alone.
    fake.calls.clear();
    item->Save();
    EXPECT_EQ(fake.calls, c.calls);
    EXPECT_FALSE(Wrapper().itemChanged);
  }
}

TEST_F(PostItemClassTest, APostWithoutSearchKeyGetsItsLinkFieldsWithoutASaveOfTheirOwn) {
  // The empty key must bring exactly one update, asked for without a save because it runs inside
  // one already. A key that is present brings none.
  const struct {
    const char* key;
    std::vector<std::string> calls;
  } cases[] = {{"", {"UpdateQvLinks(clsPostItem, no save)"}}, {"0A0B", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    fake.folderAlias = "Parameters";
    fake.refreshOn = false;
    fake.fields = {{"qvSearchKey", Variant(std::string(c.key))}};
    auto item = StoredPost("Keyed");
    ASSERT_TRUE(Open(item, "Parameters"));
    item->SetField("Subject", Variant(std::string("Keyed again")));
    fake.calls.clear();
    item->Save();
    EXPECT_EQ(fake.calls, c.calls);
  }
}

TEST_F(PostItemClassTest, ASavedParameterReloadsTheParametersWhenItsWindowCloses) {
  // When the save came earlier, the close itself reloads the parameters. When the close does the
  // saving, the reload has to wait until the close is through. Either way it takes the Parameters
  // folder, the refresh switch and a real change.
  const struct {
    const char* name;
    const char* folder;
    bool refreshOn;
    bool edited;
    bool saved;       // saved before the close
    int reloads;      // at the close
    int afterClose;   // once the close is through (its own save)
  } cases[] = {
      {"a parameter saved", "Parameters", true, true, true, 1, 0},
      {"refresh switched off", "Parameters", false, true, true, 0, 0},
      {"a parameter closed unchanged", "Parameters", true, false, false, 0, 0},
      {"a parameter changed and saved by the close", "Parameters", true, true, false, 0, 1},
      {"the same with refresh switched off", "Parameters", false, true, false, 0, 0},
      {"a pick list saved", "PickLists", true, true, true, 0, 0},
      {"a pick list changed and saved by the close", "PickLists", true, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.folderAlias = c.folder;
    fake.refreshOn = c.refreshOn;
    fake.fields = {{"qvSearchKey", Variant(std::string("0A0B"))}};
    auto item = StoredPost("Parameter");
    ASSERT_TRUE(Open(item, c.folder));
    if (c.edited) item->SetField("Body", Variant(std::string("New value")));
    if (c.saved) item->Save();
    fake.calls.clear();
    // A post saved earlier is closed with olDiscard so that the close writes nothing more; the
    // others are closed with olSave, which leaves any saving to the close.
    item->Close(c.saved ? outlook::olDiscard : outlook::olSave);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "ReloadParameters"), c.reloads);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "ReloadParametersAfterClose"), c.afterClose);
  }
}

TEST_F(PostItemClassTest, AUserWithoutTheRightToChangeThePostCannotSaveIt) {
  // Withdraws the right to modify, so the save below is expected to be cancelled.
  handlers.mayModify = false;
  fake.folderAlias = "PickLists";
  // With this folder and list a permitted save would write qvPickValues and empty the cache, so
  // the empty call list below shows that the refusal comes before those steps.
  fake.pickValues = std::vector<std::string>{"Open"};
  auto item = StoredPost("Guarded");
  ASSERT_TRUE(Open(item, "PickLists"));
  item->SetField("Subject", Variant(std::string("Guarded edit")));
  fake.calls.clear();
  item->Save();
  EXPECT_EQ(handlers.boxes, std::vector<std::string>{"Sorry, you do not have permissions to edit this item!"});
  EXPECT_EQ(StoredSubject(item), "Guarded") << "the save was cancelled";
  EXPECT_TRUE(fake.calls.empty()) << "none of the post's own write steps ran";
  // The refused edit must leave neither the changed flag nor a pending parameter refresh behind
  // for the close to act on.
  EXPECT_FALSE(Wrapper().itemChanged);
  EXPECT_FALSE(Wrapper().refreshParameters);
}

TEST(FieldChangeViewTest, AWidthListSetsTheColumnsItReachesInTheRowsOwnOrder) {
  // Widths are given out by position, and columns beyond the list keep -1: "0,0,3000" leaves the
  // fourth column at -1. At most eight are used, so the 9 in the last case is dropped and the
  // ninth column also reads -1.
  const struct {
    const char* widths;
    std::vector<double> expected;
  } cases[] = {
      {"0,3800,0,7000,0,0,0,0", {0, 3800, 0, 7000, 0, 0, 0, 0, -1}},
      {"0,0,3000", {0, 0, 3000, -1}},
      {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8, -1}},
  };
  modQVL::ExecutionLog tracer;
  PostRoadHandlers boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widths);
    auto page = std::make_shared<forms::FormPage>("Message");
    auto grid = page->Add<forms::FlexGrid>("grdFieldChanges");
    ASSERT_TRUE(ShowFieldChanges(tracer, boxes, Variant(ObjectPtr(grid)), PostChangeRowsXml(), c.widths));
    // Unlike the four-column standard layout, a width list shows all the columns of the row set,
    // hiding none by leaving it out.
    EXPECT_EQ(grid->Cols(), 12);
    EXPECT_EQ(grid->Rows(), 3) << "the link fields' rows are left out";
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(grid->ColWidth(static_cast<long>(i)), c.expected[i]) << i;
    // Row 2 is the second row kept after the filter, and column 2 holds the field's name.
    EXPECT_EQ(grid->TextMatrix(2, 2), "JobTitle");
  }
}

// A window's pages, with the pick-value list box where each case puts it.
class PickValueListTest : public outlook::testing::ClientTest {
 protected:
  std::shared_ptr<outlook::Inspector> Window() {
    auto item = NewItem(outlook::olPostItem);
    auto window = item->Display();
    // Keeps a reference to the item until the test ends, since the caller receives only the
    // window.
    items_.push_back(item);
    return window;
  }
  static void Fill(forms::ListBox& list, const std::vector<std::string>& entries) {
    for (const auto& e : entries) list.AddItem(Variant(e));
  }

 private:
  std::vector<outlook::ItemPtr> items_;
};

TEST_F(PickValueListTest, TheTaggedListBoxIsFoundOnAnyPageInFramesAndPagesToo) {
  using V = std::vector<std::string>;
  // The list box is recognised by its tag, in any letter case and also inside a frame, while one
  // tagged for another field is passed over. An empty list box gives an empty list; a combo box
  // with the right tag, or a window without pages, gives no value at all.
  const struct {
    const char* name;
    std::function<void(outlook::Inspector&)> build;
    std::optional<V> entries;
  } cases[] = {
      {"on the first page",
       [](outlook::Inspector& w) {
         auto list = w.ModifiedFormPages()->Add("General")->Add<forms::ListBox>("lstValues");
         list->SetTag("Field=qvPickValues");
         Fill(*list, {"Open", "Closed"});
       },
       V{"Open", "Closed"}},
      {"in a frame of the second page, its tag in another case",
       [](outlook::Inspector& w) {
         w.ModifiedFormPages()->Add("General")->Add<forms::ListBox>("lstOther")->SetTag("Field=qvOther");
         auto frame = w.ModifiedFormPages()->Add("Values")->Add<forms::Frame>("fraValues");
         auto list = frame->Add<forms::ListBox>("lstValues");
         list->SetTag("FIELD=QVPICKVALUES");
         Fill(*list, {"Subject=3604510"});
       },
       V{"Subject=3604510"}},
      {"an empty list", [](outlook::Inspector& w) {
         w.ModifiedFormPages()->Add("General")->Add<forms::ListBox>("lstValues")->SetTag("Field=qvPickValues");
       },
       V{}},
      {"only a combo box with the tag",
       [](outlook::Inspector& w) {
         w.ModifiedFormPages()->Add("General")->Add<forms::ComboBox>("cboValues")->SetTag("Field=qvPickValues");
       },
       std::nullopt},
      {"no pages", [](outlook::Inspector&) {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = Window();
    ASSERT_NE(window, nullptr);
    c.build(*window);
    // Comparing the optionals directly keeps "no list box" and "no entries" apart.
    EXPECT_EQ(PickValueListEntries(Variant(ObjectPtr(window))), c.entries);
  }
}

}  // namespace
}  // namespace qv::items
