// The view controls of a form: the folder and the filter a view control is
// given from its Tag, the kind of the open item and the item's links, and
// the refresh of an item window's view controls.
#include "addin/controls/view_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/controls/form_control_lookup.h"
#include "addin/controls/view_control_filters.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"
#include "platform/outlook/views.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// A folder class as the tests give it: its path and how many aliases it
// joins.
struct ViewFolderClass {
  // An empty path stands for a class that is known but has no folder; a load has to treat it like
  // an unknown alias.
  std::string folderPath;
  // Zero makes a load filter by the linked items' search keys, while a count above zero makes it
  // filter by their link lists.
  std::int32_t associations = 0;
};

// One object plays both interfaces, so the fixture passes it twice when it builds the controls
// under test. The tests steer it through its public fields.
class FakeViewSources : public ViewControlSources, public inspectors::FolderClassesByAlias {
 public:
  // A clsFolder with as many Associations as the class joins.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    // The code under test is expected to look a class up by a single alias, so a second one fails
    // the test.
    EXPECT_EQ(second, "");
    auto it = classes.find(alias);
    // The empty alias ends here as well, because no test registers a class under it.
    if (it == classes.end()) return Variant::Nothing();
    std::vector<Variant> joined;
    // Only the number of entries matters to the tests. Two associations give "Alias0" and
    // "Alias1".
    for (std::int32_t i = 0; i < it->second.associations; ++i) joined.emplace_back("Alias" + std::to_string(i));
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("Associations", Variant(ObjectPtr(runtime::test::MakeList("Collection", joined))));
    return Variant(ObjectPtr(folderClass));
  }
  std::string FolderPathByAlias(const std::string& alias) override {
    auto it = classes.find(alias);
    return it == classes.end() ? std::string() : it->second.folderPath;
  }
  // The same list comes back whatever the item or alias, and the alias is recorded so that a test
  // can check which one was asked for.
  std::string QuorvelLinks(const Variant&, const std::string& alias) override {
    linkAliases.push_back(alias);
    return links;
  }
  Variant MultiPageOf(const Variant&) override { return multiPage; }

  std::map<std::string, ViewFolderClass> classes;
  std::string links;
  std::vector<std::string> linkAliases;
  // Nothing means there is no tab control to take an alias from; one test puts a wrapper here.
  Variant multiPage = Variant::Nothing();
};

class FakeSearchKeys : public runtime::ItemIdentity {
 public:
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant&) override { return key; }
  // Public so that a test can change the key between loads. In a link filter it appears with a
  // semicolon behind it, as "C0FFEE;".
  std::string key = "C0FFEE";
};

// The prefix goes in front of the field names in the filters, which is why the tests expect
// [qvLinks] and [qvSearchKey].
class FixedPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

class ViewControlsTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // This comes before the tests add their "OVCtl" controls to form pages.
    outlook::RegisterViewControlKind(session);
    contacts = Folder(outlook::olFolderContacts);
    tasks = Folder(outlook::olFolderTasks);
    sources.classes["Contacts"] = {outlook::PathOf(*contacts), 0};
    sources.classes["Tasks"] = {outlook::PathOf(*tasks), 0};
    // Same folder path as "Contacts" and only the association count differs, so a different filter
    // for the two aliases can come from that count alone.
    sources.classes["Companies to Contacts"] = {outlook::PathOf(*contacts), 2};
    contact = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    task = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
  }

  // A view control on a page of its own, with the Tag.
  Variant ViewControl(const std::string& name, const std::string& tag) {
    // The counter gives every call a fresh page name, so loops can reuse one control name. The
    // page sits on the task's form even when a test then loads the control for the contact.
    const Variant page = CallMember(GetMember(GetMember(task, "GetInspector"), "ModifiedFormPages"), "Add",
                                    {Variant("Page" + std::to_string(++pages))});
    const Variant control = CallMember(GetMember(page, "Controls"), "Add", {Variant("OVCtl"), Variant(name)});
    LetMember(control, "Tag", Variant(tag));
    return control;
  }

  std::string Restriction(const Variant& control) { return GetMember(control, "Restriction").Text(); }
  std::string FolderPath(const Variant& control) { return GetMember(control, "Folder").Text(); }
  bool Visible(const Variant& control) { return GetMember(control, "Visible").ToBool(); }

  // The alias is a copy that LoadViewControl may overwrite. What it holds afterwards is kept in
  // returnedAlias, so a test can see an alias that was found and handed back.
  void Load(const Variant& item, const Variant& control, std::string alias = {}) {
    views.LoadViewControl(item, control, alias);
    returnedAlias = alias;
  }

  mapi::FolderPtr contacts;
  mapi::FolderPtr tasks;
  FakeViewSources sources;
  FakeSearchKeys identity;
  FixedPrefix prefix;
  runtime::test::RecordingBoxes boxes;
  modQVL::ExecutionLog tracer;
  // Declared after the objects it is built from: members are constructed in order of declaration
  // and destroyed in reverse, so those objects exist first and outlast it.
  ViewControls views{{sources, sources, identity, prefix, boxes, tracer}};
  Variant contact;
  Variant task;
  std::string returnedAlias;
  int pages = 0;
};

TEST_F(ViewControlsTest, AContactShowsTheFolderOfItsAliasRestrictedToTheItemsLinkedToIt) {
  struct Case {
    std::string tag;
    std::string restriction;
  };
  // The first four tags carry no filter of their own, so one is built from the key C0FFEE. They
  // also show that key names ignore case, that an empty Restriction counts as none, and that
  // Folder serves where Alias is missing or empty.
  const std::vector<Case> cases = {
      {"Alias=Contacts", R"([qvLinks] = "C0FFEE;")"},
      {"alias=Contacts;Restriction=", R"([qvLinks] = "C0FFEE;")"},
      {"Folder=Contacts", R"([qvLinks] = "C0FFEE;")"},
      {"Alias=;Folder=Contacts", R"([qvLinks] = "C0FFEE;")"},
      // The Tag's own filter, whole: its second "=" is kept.
      {R"(Alias=Contacts;Restriction=[Subject] = "a=b")", R"([Subject] = "a=b")"},
      {R"(Alias=Contacts;RESTRICTION=[qvSearchKey] = 'K1' OR [qvSearchKey] = 'K2')",
       R"([qvSearchKey] = 'K1' OR [qvSearchKey] = 'K2')"},
  };
  for (const auto& c : cases) {
    const Variant control = ViewControl("ovcLinks", c.tag);
    // Hidden beforehand, so the visibility check below passes only if the load itself shows the
    // control.
    LetMember(control, "Visible", Variant(false));
    Load(contact, control);
    EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts)) << c.tag;
    EXPECT_EQ(Restriction(control), c.restriction) << c.tag;
    EXPECT_TRUE(Visible(control)) << c.tag;
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
}

TEST_F(ViewControlsTest, TheItemsSearchKeyGoesIntoTheFilterQuotedAndTheControlListsTheLinkedItems) {
  // Keys with a quotation mark, an apostrophe or "=" stay one value.
  const std::vector<std::string> keys = {"K\"1", "K'1", "K=1", "K1\" OR [Subject] <> \""};
  for (const std::string& key : keys) {
    auto linked = mapi::testing::AddMessage(*contacts, "linked " + key, "IPM.Contact");
    // The key stands second in the list, so the filter has to match one entry and not the whole
    // field. For the key K'1 the field holds "OTHER;K'1;" and the filter looks for "K'1;".
    mapi::testing::SetUserProperty(*linked, "qvLinks", "OTHER;" + key + ";");
    linked->SaveChanges();
    // This item shares only the entry OTHER and must stay out of the list.
    auto other = mapi::testing::AddMessage(*contacts, "other " + key, "IPM.Contact");
    mapi::testing::SetUserProperty(*other, "qvLinks", "OTHER;");
    other->SaveChanges();

    identity.key = key;
    const Variant control = ViewControl("ovcLinks", "Alias=Contacts");
    Load(contact, control);
    ASSERT_TRUE(boxes.prompts.empty()) << key << ": " << boxes.prompts.front();
    auto viewControl = std::dynamic_pointer_cast<outlook::ViewControl>(control.AsObject());
    ASSERT_NE(viewControl, nullptr);
    std::vector<std::string> listed;
    for (const auto& item : viewControl->ListedItems()) listed.push_back(item->Subject());
    // Items from earlier rounds are still in the folder, so exactly one match also shows that keys
    // such as K"1 and K'1 are told apart. The last key would add a second condition if its
    // quotation marks were not doubled.
    EXPECT_EQ(listed, std::vector<std::string>{"linked " + key}) << Restriction(control);
  }
}

TEST_F(ViewControlsTest, RestrictFalseOnlyPointsTheControlAtTheFolder) {
  for (const std::string& tag : std::vector<std::string>{"Alias=Contacts;Restrict=False", "Alias=Contacts;Restrict=0"}) {
    const Variant control = ViewControl("ovcLinks", tag);
    // The filter and the hidden state are set to values a full load would replace, so finding them
    // unchanged shows that only the folder was written.
    LetMember(control, "Restriction", Variant(R"([Subject] = "kept")"));
    LetMember(control, "Visible", Variant(false));
    Load(contact, control);
    EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts)) << tag;
    EXPECT_EQ(Restriction(control), R"([Subject] = "kept")") << tag;
    EXPECT_FALSE(Visible(control)) << tag;
  }
}

TEST_F(ViewControlsTest, TheOutlookLinksFilterNamesEachLinkedItemOrNothingAtAll) {
  const Variant control = ViewControl("ovcLinks", "Alias=Contacts;Restriction=[links]");
  Load(task, control);
  // With no links the filter asks for a full name made of the single character 255, so the control
  // still gets a condition and not an empty filter.
  EXPECT_EQ(Restriction(control), "[FullName] = \"" + vb::Chr(255) + "\"");
  EXPECT_TRUE(Visible(control));

  auto ann = SavedContact("Ann O'Neil");
  auto bob = SavedContact("Bob \"The\" Builder");
  const Variant links = GetMember(task, "Links");
  CallMember(links, "Add", {Variant(ObjectPtr(ann))});
  CallMember(links, "Add", {Variant(ObjectPtr(bob))});
  // The same control is loaded again, and its filter is built anew from the links the task has
  // now.
  Load(task, control);
  // Quotation marks inside a name are doubled and apostrophes are left alone, because the values
  // are enclosed in quotation marks.
  EXPECT_EQ(Restriction(control), R"([FullName] = "Ann O'Neil" OR [FullName] = "Bob ""The"" Builder")");
  EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts));
}

TEST_F(ViewControlsTest, AnotherItemListsItsLinkListByTheKindOfTheAliasFolder) {
  struct Case {
    std::string alias;
    std::string links;
    std::string restriction;
    std::string folder;  // "" for the folder left as it was
  };
  const std::string tasksPath = outlook::PathOf(*tasks);
  const std::string contactsPath = outlook::PathOf(*contacts);
  // With "K1;K2;" an alias without associations gives one search key term per entry, K1 and K2,
  // while an association alias compares link lists and keeps the semicolon, "K1;" and "K2;". Empty
  // entries are skipped, and a list with no entries falls back to "dummy key;".
  const std::vector<Case> cases = {
      // A folder without associations: the linked items by their search keys.
      {"Contacts", "K1;K2;", R"([qvSearchKey] = "K1" OR [qvSearchKey] = "K2")", contactsPath},
      {"Contacts", ";K1;;", R"([qvSearchKey] = "K1")", contactsPath},
      {"Contacts", "", R"([qvLinks] = "dummy key;")", contactsPath},
      // An association folder: the items whose link lists hold the keys.
      {"Companies to Contacts", "K1;K2;", R"([qvLinks] = "K1;" OR [qvLinks] = "K2;")", contactsPath},
      // No alias, or one of no folder class: the folder stays (the Tag's
      // alias only tells that the control is to be loaded).
      {"", "K1;", R"([qvLinks] = "K1;")", tasksPath},
      {"Nowhere", "K1;", R"([qvLinks] = "K1;")", tasksPath},
      {"Contacts", "K'1;K\"2;", R"([qvSearchKey] = "K'1" OR [qvSearchKey] = "K""2")", contactsPath},
  };
  for (const auto& c : cases) {
    sources.links = c.links;
    sources.linkAliases.clear();
    // Neither the alias nor the filter of this Tag may reach the result; both come from the alias
    // passed to the load and from the link list.
    const Variant control = ViewControl("ovcLinks", "Alias=Tasks;Restriction=[Subject] = 'dropped'");
    // The folder starts as the tasks folder, so the cases without a folder class can show that it
    // was not touched.
    LetMember(control, "Folder", Variant(tasksPath));
    Load(task, control, c.alias);
    EXPECT_EQ(Restriction(control), c.restriction) << c.alias << " " << c.links;
    EXPECT_EQ(FolderPath(control), c.folder) << c.alias;
    // The list is asked for exactly once per load, with the alias as passed, even when it is empty
    // or unknown.
    EXPECT_EQ(sources.linkAliases, std::vector<std::string>{c.alias});
  }
  EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
}

TEST_F(ViewControlsTest, AnEmptyAliasIsTakenFromTheTabControlsCurrentPageAndHandedBack) {
  const Variant tabs = ViewControl("mpgTabs", "");
  auto multiPage = FakeObject::Make("MultiPage");
  auto page = FakeObject::Make("Page");
  page->With("Tag", Variant("Alias=Contacts;Caption=People"));
  // The current page has index 1, and the list below raises for any other index, so reading the
  // wrong page cannot pass unnoticed.
  multiPage->With("Value", Variant::Long(1));
  multiPage->WithGetter("Pages", [page](Args&) {
    auto list = FakeObject::Make("Pages");
    list->WithGetter("Item", [page](Args& a) {
      if (a.empty() || a[0].ToLong() != 1) Raise(err::SubscriptOutOfRange, "Pages");
      return Variant(ObjectPtr(page));
    });
    return Variant(ObjectPtr(list));
  });
  auto wrapper = FakeWrapper::Make("clsMultiPage");
  // The tab control is reached through its wrapper: GetClassItem gives the control, Value the
  // current index, Pages.Item(1) the page, and that page's Tag the alias.
  wrapper->With("GetClassItem", Variant(ObjectPtr(multiPage)));
  sources.multiPage = Variant(ObjectPtr(wrapper));
  sources.links = "K1;";

  const Variant control = ViewControl("ovcLinks", "Alias=Tasks");
  Load(task, control);
  // The page's alias wins over the "Tasks" in the control's own Tag, and the caller gets it back
  // through the alias argument.
  EXPECT_EQ(returnedAlias, "Contacts");
  EXPECT_EQ(Restriction(control), R"([qvSearchKey] = "K1")");
  EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts));

  // An alias given is kept.
  Load(task, control, "Companies to Contacts");
  // The tab control is still in place here, so this shows that it is consulted only for an empty
  // alias.
  EXPECT_EQ(returnedAlias, "Companies to Contacts");
  EXPECT_EQ(Restriction(control), R"([qvLinks] = "K1;")");
  (void)tabs;
}

TEST_F(ViewControlsTest, ATagNamingNoFolderLeavesTheControlAloneButHidesThePagesViewControl) {
  // An alias of no folder class, a Tag with a filter but no alias, and an empty Tag all come to
  // the same: there is no folder to show.
  for (const std::string& tag : std::vector<std::string>{"Alias=Nowhere", "Restriction=[LINKS]", ""}) {
    // The second name is the page's view control in capitals, so it has to be recognised whatever
    // its case.
    for (const std::string& name : std::vector<std::string>{"ovcLinks", "OVCQVITEMS"}) {
      const Variant control = ViewControl(name, tag);
      LetMember(control, "Folder", Variant(outlook::PathOf(*tasks)));
      LetMember(control, "Restriction", Variant(R"([Subject] = "kept")"));
      Load(contact, control);
      EXPECT_EQ(FolderPath(control), outlook::PathOf(*tasks)) << tag;
      EXPECT_EQ(Restriction(control), R"([Subject] = "kept")") << tag;
      // Only the page's own view control is hidden; an ordinary one keeps its visibility along
      // with its folder and filter.
      EXPECT_EQ(Visible(control), name == "ovcLinks") << name << " " << tag;
    }
  }
  // Here the alias is found but its path is empty, which must hide the control just as an unknown
  // alias does.
  sources.classes["Pathless"] = {"", 0};
  const Variant control = ViewControl("ovcQVItems", "Alias=Pathless");
  Load(contact, control);
  EXPECT_FALSE(Visible(control));
  EXPECT_EQ(Restriction(control), "");
}

TEST_F(ViewControlsTest, ThePagesViewControlWaitsForTheTabControlUnlessItsFirstPageNamesAnAlias) {
  const Variant page = CallMember(GetMember(GetMember(contact, "GetInspector"), "ModifiedFormPages"), "Add",
                                  {Variant("Activities")});
  const Variant tabs = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.MultiPage.1"), Variant("mpgQVItems")});
  const Variant control = CallMember(GetMember(page, "Controls"), "Add", {Variant("OVCtl"), Variant("ovcQVItems")});
  LetMember(control, "Tag", Variant("Alias=Contacts"));
  // The pages the tab control came with are removed first. Index 0 is taken each time because the
  // remaining pages move down.
  const Variant pageList = GetMember(tabs, "Pages");
  while (GetMember(pageList, "Count").ToLong() > 0) CallMember(pageList, "Remove", {Variant::Long(0)});

  // No first page: not touched at all.
  Load(contact, control);
  EXPECT_EQ(Restriction(control), "");
  EXPECT_TRUE(Visible(control));

  const Variant first = CallMember(pageList, "Add", {Variant("pgContacts")});
  // The bare word, without "Alias=", does not count as naming an alias, so the control goes on
  // waiting and stays visible.
  LetMember(first, "Tag", Variant("Contacts"));
  Load(contact, control);
  EXPECT_EQ(Restriction(control), "");
  EXPECT_TRUE(Visible(control));
  EXPECT_EQ(FolderPath(control), "");

  // Only the first page's Tag changes between the two loads, so it alone decides that the control
  // is now filled.
  LetMember(first, "Tag", Variant("Alias=Contacts"));
  Load(contact, control);
  EXPECT_EQ(Restriction(control), R"([qvLinks] = "C0FFEE;")");
  EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts));
}

TEST_F(ViewControlsTest, AControlShowingAViewIsSwitchedToTheProductsView) {
  outlook::Views(session, contacts).Add(kViewControlViewName, 0, 0);
  const Variant control = ViewControl("ovcLinks", "Alias=Contacts");
  Load(contact, control);
  // A control that shows no named view is not given one, even though the folder has the product's
  // view.
  EXPECT_EQ(GetMember(control, "View").Text(), "");

  const auto standard = outlook::Views(session, contacts).List().front().name;
  // With a view set on the control, the next load replaces it by the product's view.
  LetMember(control, "View", Variant(standard));
  Load(contact, control);
  EXPECT_EQ(GetMember(control, "View").Text(), kViewControlViewName);
}

TEST_F(ViewControlsTest, ATagThatCannotBeReadIsReportedBeforeAnythingIsHidden) {
  // The control bears the name that is hidden when no folder is found. It staying visible shows
  // that the Tag is read, and fails, before that step.
  const Variant control = ViewControl("ovcQVItems", "Alias=Contacts;Restrict=abc");
  Load(contact, control);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // prompt begins with the name of the failing method.
  EXPECT_EQ(boxes.prompts[0].rfind("LoadViewControl - ", 0), 0u) << boxes.prompts[0];
  EXPECT_TRUE(Visible(control));
  EXPECT_EQ(FolderPath(control), "");
}

TEST_F(ViewControlsTest, AFilterTheControlRefusesIsReportedAndTheOldFilterStays) {
  // The filter ends after the equals sign with no value, so the control raises an error when it is
  // assigned.
  const Variant control = ViewControl("ovcLinks", "Alias=Contacts;Restriction=[Subject] = ");
  LetMember(control, "Restriction", Variant(R"([Subject] = "kept")"));
  Load(contact, control);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("LoadViewControl - ", 0), 0u);
  EXPECT_EQ(Restriction(control), R"([Subject] = "kept")");
  // The folder is assigned before the filter and a failure undoes nothing, so the control is left
  // with the new folder and the old filter.
  EXPECT_EQ(FolderPath(control), outlook::PathOf(*contacts)) << "what was set before the failure stays";
}

class ViewControlsRefreshTest : public ViewControlsTest {
 protected:
  Variant Controls(std::vector<Variant> entries) {
    return Variant(ObjectPtr(runtime::test::MakeList("Collection", std::move(entries))));
  }
  // Asks the control for its items at the moment of the call, so calling it twice shows whether
  // the control followed a change in its folder.
  std::vector<std::string> Listed(const Variant& control) {
    std::vector<std::string> names;
    auto viewControl = std::dynamic_pointer_cast<outlook::ViewControl>(control.AsObject());
    for (const auto& item : viewControl->ListedItems()) names.push_back(item->Subject());
    return names;
  }
};

TEST_F(ViewControlsRefreshTest, EachRawViewControlIsReloadedOnceAndFollowsItsFolderAgain) {
  const Variant first = ViewControl("ovcFirst", "Alias=Contacts");
  const Variant second = ViewControl("ovcSecond", "Alias=Contacts;Restriction=[FullName] = 'Ann'");
  const Variant deferred = ViewControl("ovcDeferred", "Alias=Contacts");
  // This control is already deferred before the refresh, and the checks below expect the earlier
  // value back and not simply false.
  LetMember(deferred, "DeferUpdate", Variant(true));
  // A control wrapper and a raw control of another kind are passed over.
  auto wrapper = FakeWrapper::Make("clsComboBox");
  // Reading Object raises an error on this entry, yet the refresh must go on to the entries behind
  // it without a prompt.
  wrapper->WithGetter("Object", [](Args&) -> Variant { Raise(err::NoSuchMember, "clsComboBox"); });
  const Variant page = CallMember(GetMember(GetMember(task, "GetInspector"), "ModifiedFormPages"), "Item",
                                  {Variant::Long(1)});
  const Variant text = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.TextBox.1"), Variant("txtOther")});
  // The text box has a Tag that would load a view control, so it must be passed over for its kind
  // and not for lack of a Tag.
  LetMember(text, "Tag", Variant("Alias=Contacts"));

  FormControlLookup lookup(views);
  lookup.RefreshViewControls(contact, Controls({Variant(ObjectPtr(wrapper)), first, text, second, deferred}));
  ASSERT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
  EXPECT_EQ(Restriction(first), R"([qvLinks] = "C0FFEE;")");
  EXPECT_EQ(Restriction(second), "[FullName] = 'Ann'");
  EXPECT_EQ(Restriction(deferred), R"([qvLinks] = "C0FFEE;")");
  EXPECT_FALSE(GetMember(second, "DeferUpdate").ToBool());
  EXPECT_TRUE(GetMember(deferred, "DeferUpdate").ToBool()) << "a control that waited before waits still";
  // No contact named Ann exists yet, which makes the count after the save meaningful.
  EXPECT_TRUE(Listed(second).empty());

  // A contact saved afterwards shows up in the control that follows its
  // folder.
  const Variant ann = CallMember(Variant(ObjectPtr(ItemsOf(contacts))), "Add", {});
  LetMember(ann, "FullName", Variant("Ann"));
  CallMember(ann, "Save");
  // Nothing is loaded or refreshed in between: the control picks up the new contact by itself
  // because its updates are no longer deferred.
  EXPECT_EQ(Listed(second).size(), 1u);
}

TEST_F(ViewControlsRefreshTest, AFailingEntryIsReportedAndEndsTheRefresh) {
  const Variant before = ViewControl("ovcBefore", "Alias=Contacts");
  const Variant after = ViewControl("ovcAfter", "Alias=Contacts");
  auto broken = FakeObject::Make("ViewCtl");
  // Having an Object makes this entry pass for a raw view control, so the refresh goes on to read
  // DeferUpdate, and that read raises.
  broken->With("Object", Variant(ObjectPtr(FakeObject::Make("IOVCtl"))));
  broken->WithGetter("DeferUpdate", [](Args&) -> Variant { Raise(err::ObjectNotSet, "ViewCtl"); });

  views.RefreshViewControls(contact, Controls({before, Variant(ObjectPtr(broken)), after}));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("RefreshViewControls - ", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(Restriction(before), R"([qvLinks] = "C0FFEE;")");
  // The entry before the broken one keeps its new filter and the one after it is never reached, so
  // a failure ends the loop without undoing earlier work.
  EXPECT_EQ(Restriction(after), "");
}

TEST(ViewControlTagTest, ValuesAreReadByWholeKeyAndTheRestrictionWhole) {
  struct Case {
    std::string tag;
    std::string key;
    std::string value;
  };
  // A part is split at its first "=", so "restriction=a=b=c" gives "a=b=c", and the first matching
  // key wins. "Restrictions" is another key, a blank before the key is not trimmed, and a part
  // without "=" returns its own text.
  const std::vector<Case> cases = {
      {"Alias=Contacts;Restriction=[A] = \"x=y\"", "Restriction", "[A] = \"x=y\""},
      {"restriction=a=b=c;Restriction=second", "Restriction", "a=b=c"},
      {"Restrictions=no;Restriction=yes", "Restriction", "yes"},
      {"Restriction", "Restriction", "Restriction"},
      {";;Restriction=;", "Restriction", ""},
      {"Alias=Contacts", "Restriction", ""},
      {" Restriction=blank key", "Restriction", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeTagValue(c.tag, c.key), c.value) << c.tag;

  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  const ViewControlTag read = ReadViewControlTag(tracer, boxes, "Folder=Tasks;Restrict=false;Restriction=[X] = 'a=b'");
  EXPECT_EQ(read.alias, "Tasks");
  EXPECT_FALSE(read.restrict);
  EXPECT_EQ(read.restriction, "[X] = 'a=b'");
  // An empty Restrict counts as True, so only a value that reads as False turns the filter off.
  EXPECT_TRUE(ReadViewControlTag(tracer, boxes, "Alias=A;Restrict=").restrict);
  EXPECT_TRUE(ReadViewControlTag(tracer, boxes, "Alias=A;Restrict=True").restrict);
  try {
    // The reader lets the type mismatch through to its caller; it is LoadViewControl that turns
    // such an error into a prompt.
    ReadViewControlTag(tracer, boxes, "Alias=A;Restrict=abc");
    FAIL() << "a Restrict value that is no Boolean text should raise";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::TypeMismatch);
  }
}

TEST(ViewControlFilterTest, LinkListsBecomeOneQuotedTermPerEntry) {
  EXPECT_EQ(LinkedToKeyFilter("qv", "AB"), R"([qvLinks] = "AB;")");
  // The prefix becomes part of the field name, and a quotation mark in the key is doubled so that
  // the value does not end early.
  EXPECT_EQ(LinkedToKeyFilter("crm", "A\"B"), R"([crmLinks] = "A""B;")");
  EXPECT_EQ(LinkListFilter("qv", "A;B;", false), R"([qvLinks] = "A;" OR [qvLinks] = "B;")");
  // The last entry counts even without a closing semicolon. Search key terms hold the bare key,
  // while link terms put the semicolon back.
  EXPECT_EQ(LinkListFilter("qv", "A;B", true), R"([qvSearchKey] = "A" OR [qvSearchKey] = "B")");
  // A list of separators alone has no entries, so the dummy link term is returned even though
  // search keys were asked for.
  EXPECT_EQ(LinkListFilter("x", ";;", true), R"([xLinks] = "dummy key;")");
  EXPECT_EQ(FullNameFilter({}), "[FullName] = \"" + vb::Chr(255) + "\"");
  EXPECT_EQ(FullNameFilter({"A", "B'C"}), R"([FullName] = "A" OR [FullName] = "B'C")");
}

}  // namespace
}  // namespace qv::controls
