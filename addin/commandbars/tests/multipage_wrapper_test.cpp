// The tab-page wrapper of an item window, driven through a real item window
// of the client: its form page holds the tab control "mpgQVItems" and the
// view control "ovcQVItems"; the folder model, rights and the rest come
// from a fake.
#include "addin/commandbars/multipage_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/commandbars/page_buttons.h"
#include "addin/commandbars/tab_pages.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/forms/form_page.h"
#include "platform/office/probes.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"

namespace qv::modCommandBar {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Stands in for the folder model, the rights, the cache and the message pump. Tests set its public
// fields before or between steps and read its counters and lists afterwards. A folder right is
// granted unless the folder's name is in the matching set, and an alias not in classes gives
// Nothing.
class FakeTabNeighbours : public TabPageNeighbours,
                          public PageButtonSources,
                          public runtime::Translator,
                          public links::EntryIds,
                          public inspectors::FolderClassesByAlias {
 public:
  bool Flag(const std::string& parameter) override { return flags.count(parameter) != 0; }
  // The brackets make a translated text recognisable, so that "Contacts" comes back as
  // "<Contacts>". An empty text stays empty.
  std::string Translate(const std::string& text) override { return text.empty() ? text : "<" + text + ">"; }
  std::string Prefix() override { return "qv"; }
  // A clsFolder with the class's FolderAlias, Folder and Associations.
  Variant FolderClassByAlias(const std::string& alias1, const std::string& alias2) override {
    // Two aliases are joined in the order given: "Tasks" and "Contacts" look up "Tasks|Contacts",
    // and the reversed pair would be another key. With an empty second alias the first is the
    // whole key.
    const auto found = classes.find(alias2.empty() ? alias1 : alias1 + "|" + alias2);
    if (found == classes.end()) return Variant::Nothing();
    std::vector<Variant> joined(found->second.associations.begin(), found->second.associations.end());
    auto folderClass = runtime::test::FakeFolderClass::Make();
    // The alias reported is the one stored in the class, not the key it was found under:
    // "Tasks|Contacts" answers as "Tasks to Contacts".
    folderClass->With("FolderAlias", Variant(found->second.alias))
        .With("Folder", found->second.folder)
        .With("Associations", Variant(ObjectPtr(runtime::test::MakeList("Collection", joined))));
    return Variant(ObjectPtr(folderClass));
  }
  Variant FolderByAlias(const std::string& alias) override {
    const auto found = classes.find(alias);
    return found == classes.end() ? Variant::Nothing() : found->second.folder;
  }
  void SetFolderPath(const std::string& alias, const std::string& path) override { folderPaths[alias] = path; }
  // Goes by the folder's name, not by the alias. The two can differ: the class "Companies" lies on
  // the journal folder, whose name is "Journal". The read is counted before the answer, so
  // refusals count as well.
  bool MessageCanCreate(const Variant& folder) override {
    const std::string name = GetMember(folder, "Name").Text();
    ++createReads[name];
    return refused.count(name) == 0;
  }
  // MessageCanCreate's reads by folder name.
  std::map<std::string, int> createReads;
  std::string FolderClassProperty(const std::string& alias, const std::string& property) override {
    return property == "FolderItems" ? alias : alias + " item";
  }
  bool MessageCanModify(const Variant& folder) override {
    return unmodifiable.count(GetMember(folder, "Name").Text()) == 0;
  }
  bool MessageCanDelete(const Variant& folder) override {
    return undeletable.count(GetMember(folder, "Name").Text()) == 0;
  }
  std::string FieldChangesAlias() override { return "Field Changes"; }
  std::set<std::string> unmodifiable;
  std::set<std::string> undeletable;
  std::optional<std::string> OpenItemAlias(const Variant&) override { return itemAlias; }
  Variant ControlByType(const Variant&, const std::string&) override { return firstViewControl; }
  Variant DefaultFolder(const std::string& name) override {
    const auto found = defaults.find(name);
    return found == defaults.end() ? Variant::Nothing() : found->second;
  }
  std::string FolderPath(const Variant& folder) override {
    // Counts the reads made through this interface. The tests read FolderPath from the folder
    // itself for their expected values, which leaves the count alone.
    ++pathReads;
    return GetMember(folder, "FolderPath").Text();
  }
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  void SortFolderBy(const Variant& folder, const std::string& field) override {
    sorts.push_back(GetMember(folder, "Name").Text() + " by " + field);
  }
  // The fallback is returned only for a key that was never set or has been cleared. The entries
  // belong to the fake and not to a window, so they outlast a second Bind in the same test.
  Variant CachedValue(const std::string& key, const Variant& fallback) override {
    const auto found = cache.find(key);
    return found == cache.end() ? fallback : found->second;
  }
  void SetCachedValue(const std::string& key, const Variant& value) override { cache[key] = value; }
  std::string SearchKey(const Variant&) override { return "C0FFEE"; }
  // Tests empty entryId to stand for a contact that has not been saved.
  std::string SafeEntryID(const Variant&) override { return entryId; }
  void LoadViewControl(const Variant&, const Variant& control, const std::string& alias) override {
    loads.push_back(GetMember(control, "Name").Text() + " " + alias);
  }
  void FillViewsCombo(const Variant& combo, const Variant&, const std::string&, const Variant&) override {
    // Raises before counting, so viewFills holds only the fills that had a filler to run.
    if (!fillViews) Raise(err::ObjectNotSet, "test", "no views combo");
    ++viewFills;
    fillViews(combo);
  }
  // Fills the Views box; unset, the window has none to fill.
  std::function<void(const Variant&)> fillViews;
  int viewFills = 0;
  void Pump() override {
    ++pumps;
    if (onPump) {
      // The hook is taken out and cleared before it runs. It may pump again through a nested
      // change of page, which must not run it twice, and it may set onPump anew, which clearing
      // afterwards would wipe out.
      auto once = std::move(onPump);
      onPump = nullptr;
      once();
    }
  }
  // Runs at the next pump: what a person does meanwhile.
  std::function<void()> onPump;

  std::set<std::string> flags;
  std::map<std::string, TabPageFolderClass> classes;
  // Folder names, as in the two sets above, not aliases.
  std::set<std::string> refused;
  std::optional<std::string> itemAlias = std::string("Contacts");
  Variant firstViewControl = Variant::Nothing();
  std::map<std::string, Variant> defaults;
  std::map<std::string, std::string> folderPaths;
  std::vector<std::string> sorts;
  std::map<std::string, Variant> cache;
  std::string entryId = "00AB";
  std::vector<std::string> loads;
  int pumps = 0;
  int pathReads = 0;
};

// OpenForm writes the tag as given, even when empty, and makes the tip from the caption: "First"
// gets "First tip".
struct TabPageSpec {
  std::string caption;
  std::string tag;
};

// Tests call OpenForm, then Bind, then drive the tab control through Select or the wrapper through
// InitMultiPage. OpenForm may be called again in the same test; item, tab and view then stand for
// the newest window, while the fake and what it has recorded carry on.
class MultiPageTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    outlook::RegisterViewControlKind(session);
    Folder(outlook::olFolderContacts);
    // Three plain classes, each on a folder of its own, so that a path tells which class is shown.
    ClassOf("Contacts", outlook::olFolderContacts);
    ClassOf("Tasks", outlook::olFolderTasks);
    ClassOf("Companies", outlook::olFolderJournal);
    // A class that exists but has no folder, unlike an unknown alias, which has no class at all.
    // Binding hides the page in both cases.
    neighbours.classes["Pathless"] = {"Pathless", Variant::Nothing(), {}};
    // Both association classes lie on the notes folder. Their paths are equal, so tests tell them
    // apart by the restriction and not by the folder.
    neighbours.classes["Contacts to Companies"] = {"Contacts to Companies", FolderOf(outlook::olFolderNotes),
                                                   {"Contacts", "Companies"}};
    neighbours.classes["Tasks|Contacts"] = {"Tasks to Contacts", FolderOf(outlook::olFolderNotes), {"Tasks", "Contacts"}};
    neighbours.defaults["Calendar"] = FolderOf(outlook::olFolderCalendar);
    controls = Collection::Create();
    itemWrapper = FakeWrapper::Make("clsContactItem");
    itemWrapper->With("Alias", Variant("Contacts")).With("OpenEvent", Variant(true));
    itemWrapper->WithGetter("Controls", [this](Args&) { return Variant(ObjectPtr(controls)); });
    // No item bar unless a test puts one in; the View toggle reads its button from there.
    itemWrapper->WithGetter("QVCommandBar", [](Args&) { return Variant::Nothing(); });
  }

  Variant FolderOf(std::int32_t which) { return Variant(ObjectPtr(session->WrapFolder(Folder(which)))); }
  void ClassOf(const std::string& alias, std::int32_t which) { neighbours.classes[alias] = {alias, FolderOf(which), {}}; }

  // An item window whose form page "Contacts" holds the tab control with
  // these pages and the view control.
  void OpenForm(std::int32_t itemType, const std::vector<TabPageSpec>& pages, const std::string& tabTag = "viewcontrol") {
    item = Variant(ObjectPtr(NewItem(itemType)));
    // The same item wrapper serves each window that a test opens, so it has to be pointed at the
    // new item before binding.
    itemWrapper->With("GetClassItem", item);
    const Variant page = CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add",
                                    {Variant("Contacts")});
    const Variant pageControls = GetMember(page, "Controls");
    tab = CallMember(pageControls, "Add", {Variant("Forms.MultiPage.1"), Variant("mpgQVItems")});
    LetMember(tab, "Tag", Variant(tabTag));
    // These sizes are the numbers the layout test counts with: the tab control starts 10 from the
    // top and is 300 high, the view control 200.
    LetMember(tab, "Top", Variant(10.0));
    LetMember(tab, "Height", Variant(300.0));
    view = CallMember(pageControls, "Add", {Variant("OVCtl"), Variant("ovcQVItems")});
    LetMember(view, "Height", Variant(200.0));
    // A new tab control's own pages are removed first, so that page indexes match the positions in
    // the list of specs.
    const Variant tabPages = GetMember(tab, "Pages");
    while (GetMember(tabPages, "Count").ToLong() > 0) CallMember(tabPages, "Remove", {Variant::Long(0)});
    for (const auto& spec : pages) {
      const Variant added = CallMember(tabPages, "Add", {Variant(), Variant(spec.caption)});
      LetMember(added, "Tag", Variant(spec.tag));
      LetMember(added, "ControlTipText", Variant(spec.caption + " tip"));
    }
  }

  // Binds as control binding does.
  void Bind() {
    // Each call makes a new wrapper, which starts without the paths and rights an earlier one has
    // read; tests use this as opening another window. The earlier wrapper stays alive in controls.
    wrapper = MultiPageWrapper::Create(services);
    wrapper->SetParent(item);
    wrapper->SetItemID("7");
    wrapper->SetObject(tab);
    wrapper->SetParentItemClass(Variant(ObjectPtr(itemWrapper)));
    controls->Add(Variant(ObjectPtr(wrapper)));
  }

  // Counts from 0, as the tab control's Value does.
  Variant Page(std::int32_t i) { return CallMember(GetMember(tab, "Pages"), "Item", {Variant::Long(i)}); }
  bool PageVisible(std::int32_t i) { return GetMember(Page(i), "Visible").ToBool(); }
  void Select(std::int32_t i) { LetMember(tab, "Value", Variant::Long(i)); }
  std::string ViewText(const char* member) { return GetMember(view, member).Text(); }

  FakeTabNeighbours neighbours;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  // Must come after the fields it is built from. The one fake fills five of its places, so a test
  // has a single object to set up and to look at.
  TabPageServices services{neighbours, neighbours, neighbours, neighbours, objects, state, tracer, boxes, neighbours};
  std::shared_ptr<Collection> controls;
  std::shared_ptr<FakeObject> itemWrapper;
  Variant item;
  Variant tab;
  Variant view;
  std::shared_ptr<MultiPageWrapper> wrapper;
};

// Each case opens a new form with a first page that is usable throughout and a second page that
// carries the case's Tag. What is compared is the Tag the wrapper keeps for the second page and
// whether the page still shows.
TEST_F(MultiPageTest, BindingKeepsEachPagesTagAndHidesThePagesTheUserCannotUse) {
  neighbours.refused.insert("Tasks");
  struct Case {
    const char* what;
    std::string tag;
    std::optional<std::string> itemAlias;
    bool showAssociations;
    std::string kept;
    bool visible;
  };
  // The open item counts as "Contacts", so the page "Contacts to Companies" is turned to the side
  // that is not the item's: "Alias=Companies". The rest of the Tag, ";X=1", is kept. A hidden page
  // keeps its Tag too.
  const std::vector<Case> cases = {
      {"a folder the user can use", "Alias=Contacts", "Contacts", false, "Alias=Contacts", true},
      {"no folder class", "Alias=Nowhere", "Contacts", false, "Alias=Nowhere", false},
      {"a class without a folder", "Alias=Pathless", "Contacts", false, "Alias=Pathless", false},
      {"a folder the user may not add to", "Alias=Tasks", "Contacts", false, "Alias=Tasks", false},
      {"an association page re-aimed at the other side", "Alias=Contacts to Companies;X=1", "Contacts", false,
       "Alias=Companies;X=1", true},
      {"an association page kept with the parameter on", "Alias=Contacts to Companies", "Contacts", true,
       "Alias=Contacts to Companies", true},
      {"the item open in no wrapper: nothing checked", "Alias=Nowhere", std::nullopt, false, "Alias=Nowhere", true},
      {"a Tag without an alias", "Notes", "Contacts", false, "Notes", true},
      {"an empty Tag", "", "Contacts", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    neighbours.itemAlias = c.itemAlias;
    // The fake is shared by all cases, so a parameter set for one has to be cleared before the
    // next.
    neighbours.flags.clear();
    if (c.showAssociations) neighbours.flags.insert("View Associations on MultiPage Control");
    OpenForm(outlook::olContactItem, {{"First", "Alias=Contacts"}, {"Second", c.tag}});
    Bind();
    EXPECT_EQ(wrapper->PageTag(1), c.kept);
    EXPECT_EQ(PageVisible(1), c.visible);
    // Checking the second page must not touch the first, which stays visible even when the second
    // is hidden.
    EXPECT_TRUE(PageVisible(0));
    EXPECT_EQ(wrapper->PageView(1), kTabPageDefaultView);
  }
  EXPECT_TRUE(neighbours.loads.empty()) << "binding runs no change of page";
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(MultiPageTest, APageTheTabControlRefusesToHideHidesThePageBeforeIt) {
  OpenForm(outlook::olContactItem, {{"First", "Alias=Contacts"}, {"Second", "Alias=Nowhere"}});
  // The first page would pass the check, but hiding it beforehand leaves the second as the only
  // page shown, the one case in which the tab control refuses.
  LetMember(Page(0), "Visible", Variant(false));
  Bind();
  // The second page is the only one shown: the control refuses to hide it.
  EXPECT_TRUE(PageVisible(1));
  EXPECT_FALSE(PageVisible(0));
  // The refusal must not cost the page its kept Tag.
  EXPECT_EQ(wrapper->PageTag(1), "Alias=Nowhere");
}

TEST_F(MultiPageTest, CaptionsAndTipsAreTranslatedOnlyWhenFormsAreTranslated) {
  for (const bool translate : {false, true}) {
    neighbours.flags.clear();
    if (translate) neighbours.flags.insert("Translate Outlook Forms");
    // A new form for each pass gives captions and tips that no earlier binding has touched.
    OpenForm(outlook::olContactItem, {{"Contacts", "Alias=Contacts"}});
    Bind();
    EXPECT_EQ(GetMember(Page(0), "Caption").Text(), translate ? "<Contacts>" : "Contacts");
    EXPECT_EQ(GetMember(Page(0), "ControlTipText").Text(), translate ? "<Contacts tip>" : "Contacts tip");
  }
}

TEST_F(MultiPageTest, TheWrapperAnswersByNameAsBindingLeftIt) {
  // The key itself marks the tab control for binding.
  OpenForm(outlook::olContactItem, {{"First", "Alias=Contacts"}}, "ViewControl=ovcOther");
  // A wrapper without a tab control has no form page to name and answers with a fixed one. After
  // Bind the name comes from the page that holds the tab control.
  EXPECT_EQ(MultiPageWrapper::Create(services)->FormPage(), "General") << "before binding";
  Bind();
  const Variant w{ObjectPtr(wrapper)};
  EXPECT_EQ(TypeNameOf(w), "clsMultiPage");
  EXPECT_EQ(GetMember(w, "GetClassItem").AsObject(), tab.AsObject());
  EXPECT_EQ(GetMember(w, "MultiPage").AsObject(), tab.AsObject());
  EXPECT_EQ(GetMember(w, "ItemID").Text(), "7");
  EXPECT_EQ(GetMember(w, "FormPage").Text(), "Contacts");
  // The name is read from the Tag alone: the form holds no control called "ovcOther".
  EXPECT_EQ(GetMember(w, "ViewControl").Text(), "ovcOther");
  // The add-in's C++ reads the same name through the wrapper's face.
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(w);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->Answers(runtime::WrapperMember::ViewControl));
  EXPECT_EQ(face->ViewControl(), "ovcOther");
  // Asking by name and asking through the face must agree, whichever answer they give for Alias.
  EXPECT_EQ(face->Answers(runtime::WrapperMember::Alias), HasMember(w, "Alias"));
  EXPECT_EQ(GetMember(w, "PageView", {Variant::Long(0)}).Text(), "Quorvel");
  // The form has one page, so index 1 is out of range and raises instead of giving the default
  // view.
  EXPECT_THROW(GetMember(w, "PageView", {Variant::Long(1)}), AutomationError);
  // Binding chooses no folder; the wrapper has one only after a page has been shown.
  EXPECT_TRUE(GetMember(w, "Folder").IsNothing());
}

TEST_F(MultiPageTest, WithoutAViewControlKeyTheFirstBoundViewControlIsUsed) {
  OpenForm(outlook::olContactItem, {{"First", "Alias=Contacts"}});
  Bind();
  // This answer is only a fallback and is not kept: the next call, with a view control now bound,
  // already gives that control's name.
  EXPECT_EQ(wrapper->ViewControl(), kTabViewControlName) << "no view control bound: the usual name";
  auto other = FakeObject::Make("ViewCtl");
  other->With("Name", Variant("ovcLinks"));
  neighbours.firstViewControl = Variant(ObjectPtr(other));
  EXPECT_EQ(wrapper->ViewControl(), "ovcLinks") << "the page General has no ovcQVItems";
  // Found once, it is kept while the tab control's Tag stays; a new Tag is
  // read again.
  auto later = FakeObject::Make("ViewCtl");
  later->With("Name", Variant("ovcLater"));
  neighbours.firstViewControl = Variant(ObjectPtr(later));
  // The bound view control is now another one, but the name found earlier still stands, because
  // the tab control's Tag has not changed.
  EXPECT_EQ(wrapper->ViewControl(), "ovcLinks");
  LetMember(tab, "Tag", Variant("ViewControl=ovcTagged"));
  EXPECT_EQ(wrapper->ViewControl(), "ovcTagged");
}

TEST_F(MultiPageTest, APageChangeOfAnItemThatIsNoContactLoadsTheViewControlWithThePagesAlias) {
  OpenForm(outlook::olTaskItem, {{"Contacts", "Alias=Contacts"}, {"Tasks", "Alias=Tasks"}});
  Bind();
  // Runs the wrapper's change of page at once: "Alias=Tasks" leads to the class, its folder and
  // the load recorded by the fake.
  Select(1);
  EXPECT_EQ(neighbours.loads, std::vector<std::string>{"ovcQVItems Tasks"});
  EXPECT_EQ(GetMember(wrapper->Folder(), "FolderPath").Text(), GetMember(neighbours.classes["Tasks"].folder, "FolderPath").Text());
  EXPECT_TRUE(GetMember(view, "Visible").ToBool());
  // With the view control shown, the tab control shrinks from 300 to its strip of tabs, so that it
  // does not cover the list.
  EXPECT_EQ(GetMember(tab, "Height").ToDouble(), kTabStripHeight);
  ASSERT_TRUE(wrapper->CurrentFolderClass());
  EXPECT_EQ(wrapper->CurrentFolderClass()->alias, "Tasks");
  Select(0);
  ASSERT_EQ(neighbours.loads.size(), 2u);
  EXPECT_EQ(neighbours.loads.back(), "ovcQVItems Contacts");
  EXPECT_TRUE(boxes.prompts.empty());
}

// A person who changes pages again while the first change pumps messages
// sees the page chosen last: its folder and its items, under its tab.
TEST_F(MultiPageTest, ThePageSelectedLastIsTheOneShown) {
  OpenForm(outlook::olContactItem,
           {{"Companies", "Alias=Companies"}, {"Contacts", "Alias=Contacts"}, {"Tasks", "Alias=Tasks"}});
  Bind();
  // The second choice falls on the first, second, third or fourth pump of the first change in
  // turn, so the interruption is tried at different stages of it.
  for (int pumpsFirst = 0; pumpsFirst < 4; ++pumpsFirst) {
    SCOPED_TRACE(pumpsFirst);
    // Each pass starts from page 0 with no hook set, so Select(1) below is a real change.
    Select(0);
    // The second change comes at a later pump of the first each time.
    int seen = 0;
    std::function<void()> later;
    // The function hands a copy of itself back to the fake until enough pumps have passed, then
    // selects page 2 from inside the change to page 1. With pumpsFirst at 2 it puts itself back
    // twice and selects at the third pump.
    later = [&] {
      if (seen++ < pumpsFirst) {
        neighbours.onPump = later;
        return;
      }
      Select(2);
    };
    neighbours.onPump = later;
    Select(1);
    // The hook refers to variables of this pass. Had it not fired, a later pump would call it
    // after they are gone, so it is removed before the pass ends.
    neighbours.onPump = nullptr;
    EXPECT_EQ(GetMember(tab, "Value").ToLong(), 2);
    ASSERT_TRUE(wrapper->CurrentFolderClass());
    // The inner change ends before the outer one goes on, so the outer one must notice that its
    // page is no longer selected and not write Contacts over Tasks.
    EXPECT_EQ(wrapper->CurrentFolderClass()->alias, "Tasks");
    EXPECT_EQ(ViewText("Folder"), GetMember(neighbours.classes["Tasks"].folder, "FolderPath").Text());
    EXPECT_EQ(GetMember(wrapper->Folder(), "FolderPath").Text(),
              GetMember(neighbours.classes["Tasks"].folder, "FolderPath").Text());
    EXPECT_TRUE(GetMember(view, "Visible").ToBool());
  }
}

TEST_F(MultiPageTest, AContactsPageListsItsLinkedItemsAndSortsTheFolderOncePerSession) {
  OpenForm(outlook::olContactItem, {{"Companies", "Alias=Companies"}, {"Contacts", "Alias=Contacts"}});
  Bind();
  struct Case {
    std::int32_t page;
    std::string restriction;
    std::string folderAlias;
  };
  // The page of contacts, the open item's own kind, has a second condition that leaves out the
  // item whose search key is C0FFEE, the open contact itself. The companies page needs only the
  // link condition.
  const std::vector<Case> cases = {
      {1, R"([qvLinks] = "C0FFEE;" AND [qvSearchKey] <> 'C0FFEE')", "Contacts"},
      {0, R"([qvLinks] = "C0FFEE;")", "Companies"},
  };
  for (const Case& c : cases) {
    Select(c.page);
    EXPECT_EQ(ViewText("Restriction"), c.restriction);
    const std::string path = GetMember(neighbours.classes[c.folderAlias].folder, "FolderPath").Text();
    EXPECT_EQ(ViewText("Folder"), path);
    EXPECT_EQ(neighbours.folderPaths[c.folderAlias], path) << "the class keeps the path";
    EXPECT_TRUE(GetMember(view, "Visible").ToBool());
  }
  // Contacts is visited a second time here, yet the list below still holds one sort for each
  // folder. The entries name folders, which is why the class Companies appears as "Journal".
  Select(1);
  EXPECT_EQ(neighbours.sorts, (std::vector<std::string>{"Contacts by qvLinks", "Journal by qvLinks"}))
      << "a second visit does not sort again";
  EXPECT_TRUE(neighbours.loads.empty()) << "a contact sets its view control itself";
}

TEST_F(MultiPageTest, AWindowReadsEachPageFoldersPathOnce) {
  OpenForm(outlook::olContactItem, {{"Companies", "Alias=Companies"}, {"Contacts", "Alias=Contacts"}});
  Bind();
  // Four changes between two folders, so two of them have to use a path already read.
  for (std::int32_t page : {1, 0, 1, 0}) {
    Select(page);
    const std::string alias = page == 1 ? "Contacts" : "Companies";
    EXPECT_EQ(ViewText("Folder"), GetMember(neighbours.classes[alias].folder, "FolderPath").Text());
  }
  EXPECT_EQ(neighbours.pathReads, 2) << "one read for each of the two folders";
  // Another window of the same folders reads them again.
  Bind();
  Select(1);
  // The new window has shown only Contacts, so one read is added to the two before.
  EXPECT_EQ(neighbours.pathReads, 3);
}

// The rights the page buttons read, once for each folder and right while a
// window is open; a right that could not be read, or a folder without an
// EntryID, is asked again.
TEST_F(MultiPageTest, APageRightIsReadOncePerFolderWhileTheWindowIsOpen) {
  // Adds a count and a failure that happens once to the fake's answers. The count goes up before
  // the failure, so a read that raises is counted too.
  struct CountingRights : FakeTabNeighbours {
    bool MessageCanCreate(const Variant& folder) override {
      ++reads;
      if (failNext) {
        failNext = false;
        Raise(err::ObjectNotSet, "test", "the rights cannot be read");
      }
      return FakeTabNeighbours::MessageCanCreate(folder);
    }
    bool MessageCanDelete(const Variant& folder) override {
      ++reads;
      return FakeTabNeighbours::MessageCanDelete(folder);
    }
    int reads = 0;
    bool failNext = false;
  } inner;
  // This fake is separate from the fixture's, so the refusal has to be entered here; only the
  // folders are borrowed from the fixture.
  inner.refused.insert(GetMember(neighbours.classes["Tasks"].folder, "Name").Text());
  PageRightsOnce rights(inner);
  const Variant tasks = neighbours.classes["Tasks"].folder;
  const Variant contacts = neighbours.classes["Contacts"].folder;
  inner.failNext = true;
  // The error must reach the caller, and nothing may be kept for the folder, or the loop below
  // would not get the real answer.
  EXPECT_THROW(rights.MessageCanCreate(tasks), AutomationError);
  for (int i = 0; i < 3; ++i) {
    // A refusal is kept just as a grant is, so it has to be told apart from a right not read yet.
    EXPECT_FALSE(rights.MessageCanCreate(tasks));
    EXPECT_TRUE(rights.MessageCanCreate(contacts));
    EXPECT_TRUE(rights.MessageCanDelete(tasks)) << "each right of its own";
  }
  // The loop makes nine calls but only three reads: create for Tasks, create for Contacts and
  // delete for Tasks. With the failed one that gives four.
  EXPECT_EQ(inner.reads, 4) << "the failed read, then one for each folder and right";
  auto keyless = FakeObject::Make("MAPIFolder");
  keyless->With("Name", Variant("Keyless"));
  rights.MessageCanCreate(Variant(ObjectPtr(keyless)));
  rights.MessageCanCreate(Variant(ObjectPtr(keyless)));
  // Without an EntryID there is nothing to file the answer under, so both calls go through and 4
  // becomes 6.
  EXPECT_EQ(inner.reads, 6) << "a folder without an EntryID is asked each time";
}

// The binding's check of each page reads the create right of the page's
// folders through the window's kept rights: pages of the same folder, an
// association page's two sides and a refused folder are each read once
// while the window is open, however often asked; another window reads
// them again.
TEST_F(MultiPageTest, BindingReadsEachFoldersCreateRightOncePerWindow) {
  neighbours.refused.insert(GetMember(neighbours.classes["Tasks"].folder, "Name").Text());
  auto openWindow = [&] {
    // Six pages, but only three folders to ask about. The first two pages share Contacts, the next
    // two the refused Tasks, and the fifth has Contacts and Companies as its sides, of which the
    // sixth names Companies again.
    OpenForm(outlook::olContactItem, {{"First", "Alias=Contacts"},
                                      {"Second", "Alias=Contacts;X=1"},
                                      {"Third", "Alias=Tasks"},
                                      {"Fourth", "Alias=Tasks"},
                                      {"Fifth", "Alias=Contacts to Companies"},
                                      {"Sixth", "Alias=Companies"}});
    Bind();
  };
  openWindow();
  const std::vector<std::pair<std::string, bool>> visible = {
      {"First", true}, {"Second", true}, {"Third", false}, {"Fourth", false}, {"Fifth", true}, {"Sixth", true}};
  for (std::size_t i = 0; i < visible.size(); ++i) {
    EXPECT_EQ(PageVisible(static_cast<std::int32_t>(i)), visible[i].second) << visible[i].first;
  }
  auto nameOf = [&](const std::string& alias) { return GetMember(neighbours.classes[alias].folder, "Name").Text(); };
  // The whole map is compared, so a read of another folder would fail the test as well, for
  // example one of the notes folder on which the association class itself lies.
  const std::map<std::string, int> once = {{nameOf("Contacts"), 1}, {nameOf("Tasks"), 1}, {nameOf("Companies"), 1}};
  EXPECT_EQ(neighbours.createReads, once);
  // Visits the four visible pages and ends on the first again; the two hidden Tasks pages are left
  // out.
  for (std::int32_t i : {0, 1, 4, 5, 0}) Select(i);
  EXPECT_EQ(neighbours.createReads, once) << "the page changes read no right again";
  openWindow();
  // The counts were not cleared between the windows, so one read in each gives 2.
  for (const auto& [name, reads] : neighbours.createReads) EXPECT_EQ(reads, 2) << name << ", another window";
}

TEST_F(MultiPageTest, APageWithoutAFolderShowsItsCaptionsDefaultFolderOrNothing) {
  // The second page has an empty Tag and the caption "Calendar", for which the fake has a default
  // folder. The third has the Tag and caption "Notes", for which it has none.
  OpenForm(outlook::olContactItem, {{"Contacts", "Alias=Contacts"}, {"Calendar", ""}, {"Notes", "Notes"}});
  Bind();
  Select(0);
  Select(1);
  EXPECT_EQ(ViewText("Folder"), GetMember(neighbours.defaults["Calendar"], "FolderPath").Text());
  EXPECT_EQ(ViewText("Restriction"), "") << "the whole default folder";
  EXPECT_TRUE(GetMember(view, "Visible").ToBool());
  // Page 0 had set the class of Contacts. A default folder has no class, so the earlier one must
  // not remain.
  EXPECT_FALSE(wrapper->CurrentFolderClass());

  Select(2);
  EXPECT_FALSE(GetMember(view, "Visible").ToBool()) << "nothing to list";
  // With no list to show, the tab control takes up the space of the hidden view control: its 200
  // and the strip of tabs.
  EXPECT_EQ(GetMember(tab, "Height").ToDouble(), GetMember(view, "Height").ToDouble() + kTabStripHeight);
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(MultiPageTest, ANewContactsAssociationPageComparesWithATextNoItemHolds) {
  neighbours.flags.insert("View Associations on MultiPage Control");
  // The search key still answers C0FFEE, so it is the missing EntryID alone that changes the
  // restriction.
  neighbours.entryId.clear();
  OpenForm(outlook::olContactItem, {{"Companies", "Alias=Contacts to Companies"}});
  Bind();
  wrapper->InitMultiPage();
  // The quoted words are a literal text that goes where the key of a saved contact would stand, so
  // the page lists no associations of other contacts.
  EXPECT_EQ(ViewText("Restriction"), R"([qvAssociatingSearchKey] = "oParentItem.EntryID")");
}

// The View button's toggle: the page switches between the items linked
// directly and the association items joining them to the open item; the
// page's kept Tag stays as it was.
TEST_F(MultiPageTest, AViewToggleSwitchesBetweenTheLinkedItemsAndTheAssociationItems) {
  neighbours.flags.insert("View Associations on MultiPage Control");
  // The class is now found under its own alias as well as under the pair of its two sides.
  neighbours.classes["Tasks to Contacts"] = neighbours.classes["Tasks|Contacts"];
  auto viewButton = FakeObject::Make("CommandBarButton");
  auto bar = FakeWrapper::Make("clsCommandBar");
  // The button is looked up by a pattern, which is checked at each call. The test keeps the button
  // itself so that it can change the caption between the cases.
  bar->WithGetter("FindControl", [viewButton](Args& a) {
    EXPECT_EQ(a.at(0).Text(), "Quorvel Direct*");
    return Variant(ObjectPtr(viewButton));
  });
  itemWrapper->WithGetter("QVCommandBar", [bar](Args&) { return Variant(ObjectPtr(bar)); });
  OpenForm(outlook::olContactItem, {{"Tasks", "Alias=Tasks"}, {"Companies", "Alias=Contacts to Companies"}});
  Bind();
  struct Case {
    const char* what;
    std::int32_t page;
    std::string caption;
    std::string restriction;
    std::string folderAlias;
  };
  // The caption decides the direction: the translated "<View Associations>" leads to the
  // association items, "View Direct" to the linked ones. In "Tasks to Contacts" the open contact
  // is the second side, so the field is qvAssociatedSearchKey; in "Contacts to Companies" it is
  // the first, so it is qvAssociatingSearchKey.
  const std::vector<Case> cases = {
      {"the association items of a linked folder", 0, "<View Associations>",
       R"([qvAssociatedSearchKey] = "C0FFEE")", "Tasks to Contacts"},
      {"back to the linked items", 0, "View Direct", R"([qvLinks] = "C0FFEE;")", "Tasks"},
      {"an association page lists the other side", 1, "View Direct", R"([qvLinks] = "C0FFEE;")", "Companies"},
      {"an association page stays as it is", 1, "<View Associations>",
       R"([qvAssociatingSearchKey] = "C0FFEE")", "Contacts to Companies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewButton->With("Caption", Variant(c.caption));
    Select(c.page);
    // The marker is written in capitals here and as "Toggle" in the next test; both are taken. It
    // is set after Select, so that a change of page run by Select does not use it up.
    state.ActivityState = Variant("TOGGLE");
    wrapper->InitMultiPage();
    EXPECT_EQ(ViewText("Restriction"), c.restriction);
    EXPECT_EQ(ViewText("Folder"), GetMember(neighbours.classes[c.folderAlias].folder, "FolderPath").Text());
    EXPECT_TRUE(state.ActivityState.Text().empty());
    // The toggle changes what is shown and not the kept Tag, so the next toggle starts from the
    // page's own alias again.
    EXPECT_EQ(wrapper->PageTag(c.page), c.page == 0 ? "Alias=Tasks" : "Alias=Contacts to Companies");
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(MultiPageTest, AViewToggleWithoutTheItemBarIsReported) {
  OpenForm(outlook::olContactItem, {{"Tasks", "Alias=Tasks"}});
  Bind();
  // The fixture's item wrapper answers Nothing for its bar, so the caption that decides the
  // direction cannot be read.
  state.ActivityState = Variant("Toggle");
  wrapper->InitMultiPage();
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // message begins with the name.
  EXPECT_EQ(boxes.prompts[0].rfind("oMultiPage_Change - ", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(ViewText("Restriction"), "") << "the page is left as it was";
  EXPECT_TRUE(state.ActivityState.Text().empty());
}

TEST_F(MultiPageTest, NoPageSelectedChangesNothingAndAnUnboundPageIsReported) {
  OpenForm(outlook::olContactItem, {{"Contacts", "Alias=Contacts"}});
  Bind();
  state.ActivityState = Variant("Toggle");
  const Variant tabPages = GetMember(tab, "Pages");
  // Added after binding, so the wrapper has kept no Tag or view for this page, although the page
  // itself has a Tag.
  const Variant late = CallMember(tabPages, "Add", {Variant(), Variant("Late")});
  LetMember(late, "Tag", Variant("Alias=Tasks"));
  Select(1);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("oMultiPage_Change - ", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(ViewText("Restriction"), "");
  EXPECT_TRUE(state.ActivityState.Text().empty()) << "the marker is emptied whatever happens";

  // No page at all: Value -1.
  while (GetMember(tabPages, "Count").ToLong() > 0) CallMember(tabPages, "Remove", {Variant::Long(0)});
  // The failed change above emptied the marker, so it has to be set again to show that this way
  // out empties it too.
  state.ActivityState = Variant("Toggle");
  wrapper->InitMultiPage();
  // The count includes the report from the unbound page; having no page selected adds none.
  EXPECT_EQ(boxes.prompts.size(), 1u);
  EXPECT_TRUE(state.ActivityState.Text().empty());
}

TEST_F(MultiPageTest, TheLayoutFollowsTheFormPageOnlyWhenResizingIsOn) {
  OpenForm(outlook::olContactItem, {{"Notes", "Notes"}});
  Bind();
  // The size is set on the real form page, whose resizing the wrapper follows, and that method is
  // not reached by name here.
  auto* page = dynamic_cast<forms::FormPage*>(GetMember(tab, "Parent").AsObject().get());
  ASSERT_NE(page, nullptr);
  auto height = [](const Variant& c) { return GetMember(c, "Height").ToDouble(); };
  page->SetInsideSize(500, 400);
  EXPECT_EQ(height(tab), 300.0) << "resizing is off";

  neighbours.flags.insert("Resize Multipage Control");
  // The height has to differ from the 400 before, since an unchanged inside height moves nothing.
  page->SetInsideSize(500, 410);
  EXPECT_EQ(height(tab), kTabStripHeight) << "the first layout: the first page names no alias, only the tabs show";
  EXPECT_EQ(height(view), 200.0);
  // From the reference height (the view control's, 200) to 430: the view
  // control would pass the bottom, so it ends 10 above it.
  LetMember(view, "Visible", Variant(true));
  page->SetInsideSize(500, 430);
  // What is taken off the page's 430 is the tab control's top of 10, the strip of tabs above the
  // view control, and the margin below it.
  EXPECT_EQ(height(view), 430 - kTabStripHeight - (10 + kTabBottomMargin));
  // 10 more: it grows by 10.
  page->SetInsideSize(500, 440);
  // From here the growth counts from the size before, 430 to 440, and not from the first reference
  // height.
  EXPECT_EQ(height(view), 430 - kTabStripHeight - (10 + kTabBottomMargin) + 10);
  // A hidden view control leaves the growing to the tab control.
  LetMember(view, "Visible", Variant(false));
  page->SetInsideSize(500, 450);
  // The tab control had stayed at the strip's height while the view control grew, so the step from
  // 440 to 450 gives the strip and 10.
  EXPECT_EQ(height(tab), kTabStripHeight + 10);
  // Unchanged inside height: nothing moves.
  page->SetInsideSize(600, 450);
  // Only the width has changed, from 500 to 600, and the layout goes by the height.
  EXPECT_EQ(height(tab), kTabStripHeight + 10);

  // A form whose first page names an alias: the tab control fills the page
  // down to the margin at once.
  OpenForm(outlook::olContactItem, {{"Contacts", "Alias=Contacts"}});
  Bind();
  auto* second = dynamic_cast<forms::FormPage*>(GetMember(tab, "Parent").AsObject().get());
  second->SetInsideSize(500, 380);
  // Counted from the page's 380: less the top of 10 and the margin. The old height of 300 plays no
  // part.
  EXPECT_EQ(height(tab), 380 - 10 - kTabBottomMargin);
}

TEST_F(MultiPageTest, TheLayoutLeavesAFormInDesignAlone) {
  neighbours.flags.insert("Resize Multipage Control");
  OpenForm(outlook::olContactItem, {{"Notes", "Notes"}});
  Bind();
  auto inspector = std::dynamic_pointer_cast<outlook::Inspector>(GetMember(item, "GetInspector").AsObject());
  ASSERT_NE(inspector, nullptr);
  // The form and the parameter are as in the test above, where the first layout took the tab
  // control from 300 down to its strip. Design mode alone has to keep the 300.
  inspector->SetDesignMode(true);
  auto* page = dynamic_cast<forms::FormPage*>(GetMember(tab, "Parent").AsObject().get());
  page->SetInsideSize(500, 410);
  EXPECT_EQ(GetMember(tab, "Height").ToDouble(), 300.0);
}

TEST_F(MultiPageTest, InitializeMultiPageShowsTheCurrentPageOrLeavesOnlyTheHelpButton) {
  OpenForm(outlook::olTaskItem, {{"Tasks", "Alias=Tasks"}});
  Bind();
  // Finds the tab-page wrapper among the item's controls and shows its current page, though no
  // page was selected by hand.
  modQVL::InitializeMultiPage(tracer, boxes, Variant(ObjectPtr(itemWrapper)), Variant(ObjectPtr(controls)));
  EXPECT_EQ(neighbours.loads, std::vector<std::string>{"ovcQVItems Tasks"});

  const Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
  const Variant bar = CallMember(bars, "Add", {Variant(std::string(modQVL::kItemBarName))});
  std::vector<Variant> buttons;
  for (const char* tag : {"QV Open", "QVL Help", "Quorvel Search"}) {
    const Variant b = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(1)});
    LetMember(b, "Tag", Variant(std::string(tag)));
    // All three buttons start disabled, so the help button found enabled below shows that the call
    // enabled it.
    LetMember(b, "Enabled", Variant(false));
    buttons.push_back(b);
  }
  auto empty = Collection::Create();
  // An empty collection holds no tab-page wrapper, so the call turns to the bar: the buttons are
  // hidden except the one with the Tag "QVL Help".
  modQVL::InitializeMultiPage(tracer, boxes, Variant(ObjectPtr(itemWrapper)), Variant(ObjectPtr(empty)));
  EXPECT_FALSE(GetMember(buttons[0], "Visible").ToBool());
  EXPECT_TRUE(GetMember(buttons[1], "Visible").ToBool());
  EXPECT_TRUE(GetMember(buttons[1], "Enabled").ToBool());
  EXPECT_FALSE(GetMember(buttons[2], "Visible").ToBool());
  // The one load is from the first call; the second had no page to show.
  EXPECT_EQ(neighbours.loads.size(), 1u);
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::modCommandBar

namespace qv::modCommandBar {
namespace {

// The save of a new contact shows its page again (InitMultiPage). With
// nothing changed since the last change of page showed it, the page is kept
// as it is: no change runs (no pump, no sort), only the Views box is filled
// again. Anything the change reads or sets that differs runs the change,
// and the page shows as after it.
TEST_F(MultiPageTest, ShowingAnUnchangedContactPageAgainKeepsItAndAnyChangeRunsTheChange) {
  OpenForm(outlook::olContactItem, {{"Companies", "Alias=Companies"}, {"Contacts", "Alias=Contacts"}});
  // The window's Standard bar with its Views box, as the bars' building leaves it.
  const Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
  // The window may already have a Standard bar, so one is added only when the probe finds none.
  Variant bar = office::ProbeBar(bars, "Standard");
  if (!bar.HoldsObject()) bar = CallMember(bars, "Add", {Variant("Standard")});
  const Variant views = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(4)});
  LetMember(views, "Tag", Variant("Views"));
  // The filler refers to this variable, so giving it another text changes what the next fill
  // offers. That is how a case below brings in another view.
  std::string listed = "Entry List";
  neighbours.fillViews = [&listed](const Variant& combo) {
    CallMember(combo, "Clear");
    CallMember(combo, "AddItem", {Variant(listed)});
    // The box then shows its one entry; its list counts from 1. The view control takes its view
    // from that text.
    LetMember(combo, "ListIndex", Variant::Long(1));
  };
  Bind();
  // The first showing has no earlier one to compare with, so it runs the change and sets what the
  // cases below are held against.
  wrapper->InitMultiPage();
  const std::string restriction = R"([qvLinks] = "C0FFEE;")";
  const std::string path = GetMember(neighbours.classes["Companies"].folder, "FolderPath").Text();
  ASSERT_EQ(ViewText("Restriction"), restriction);
  ASSERT_EQ(ViewText("View"), listed);
  // The same state is expected whether the change ran or was left out, so a page that is kept must
  // look no different from one just shown.
  const auto shownAsAfterARun = [&] {
    EXPECT_EQ(ViewText("Restriction"), restriction);
    EXPECT_EQ(ViewText("Folder"), path);
    EXPECT_EQ(ViewText("View"), listed);
    EXPECT_TRUE(GetMember(view, "Visible").ToBool());
    EXPECT_EQ(GetMember(tab, "Height").ToDouble(), kTabStripHeight);
  };
  struct Case {
    const char* what;
    std::function<void()> change;  // none: nothing changes
  };
  // The cases run in this order on one window and nothing is put back in between: each starts from
  // what the last run left. The EntryID, for instance, stays empty after its case, and the final
  // case shows that the state so reached counts as unchanged.
  const std::vector<Case> cases = {
      {"nothing changed", nullptr},
      {"the view control shows another restriction", [&] { LetMember(view, "Restriction", Variant("")); }},
      {"the view control shows no folder", [&] { LetMember(view, "Folder", Variant("")); }},
      {"the view control shows another view", [&] { LetMember(view, "View", Variant("")); }},
      {"the view control is hidden", [&] { LetMember(view, "Visible", Variant(false)); }},
      {"the tab control has grown", [&] { LetMember(tab, "Height", Variant(300.0)); }},
      {"the contact lost its EntryID", [&] { neighbours.entryId.clear(); }},
      {"the folder's sort marker is gone", [&] { neighbours.cache.clear(); }},
      {"the Views box offers another view", [&] { listed = "By Type"; }},
      {"nothing changed since that run", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the case's own change, so that anything the change sets off is counted too.
    const int pumps = neighbours.pumps;
    const std::size_t sorts = neighbours.sorts.size();
    const int fills = neighbours.viewFills;
    if (c.change) c.change();
    wrapper->InitMultiPage();
    shownAsAfterARun();
    if (c.change) {
      // A change of page pumps messages and keeping the page does not, so the pump count tells
      // which of the two happened.
      EXPECT_GT(neighbours.pumps, pumps) << "the change ran";
    } else {
      EXPECT_EQ(neighbours.pumps, pumps) << "no change ran";
      EXPECT_EQ(neighbours.sorts.size(), sorts);
      EXPECT_EQ(neighbours.viewFills, fills + 1) << "the Views box is filled again";
    }
  }
  // One sort comes from the first showing and one from the case that empties the cache; the other
  // runs find the marker and do not sort.
  EXPECT_EQ(neighbours.sorts.size(), 2u) << "sorted again only once its marker was gone";
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::modCommandBar
