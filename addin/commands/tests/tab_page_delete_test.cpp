// "Remove Item" and "Remove Link" of an item window's tab page: what the
// lookup finds from the page's selection (a plain page, a page of
// association items, an association within one folder, the other side by
// its key or not at all), then each command by what was found, the user's
// right to delete every item the click would delete, No, an item never
// saved, a form without tab pages, and links stored unreadably.
#include "addin/commands/tab_page_delete.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/open_link_commands.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"
#include "platform/outlook/errors.h"

namespace qv::commands {
namespace {

using runtime::test::FakeFolderClass;
using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// The values a Windows message box returns for its buttons: 6 for Yes, 7 for No. The tests put
// them in shown.answers before a click.
constexpr std::int32_t kPageYes = 6;
constexpr std::int32_t kPageNo = 7;

// The fake services tell items apart by this name, and the expected calls are written with it, so
// two items in one test must not share a name. An item whose Name cannot be read counts as "?".
std::string PageNameOf(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "Name").Text(); }, std::string("?"));
}

// The services over a small world of named items: each item's folder alias,
// search key and fields are the fake's members; what is done is noted.
struct PageFakeServices : TabPageDeleteServices {
  // Nothing here stands for a form without tab pages; Reset puts the fixture's pages in.
  Variant pages = Variant::Nothing();
  Variant selected = Variant::Nothing();
  std::map<std::string, Variant> folders;      // alias, or "first+second"
  std::map<std::string, Variant> itemClasses;  // item name
  // Given back for every key search, whatever folder and key were asked for; what was asked stands
  // in keySearches and has to be checked there.
  Variant byKey = Variant::Nothing();
  std::set<std::string> unreadable;   // items whose stored links cannot be read
  std::set<std::string> undeletable;  // items the user may not delete
  std::set<std::string> messageless;  // items without a CDO message
  // What the command did, in order. The tables compare the whole list, so a step that is added,
  // dropped or moved in the command fails them.
  std::vector<std::string> calls;
  std::vector<std::string> keySearches;
  // Counts each time the page is asked for its selection, also when that is Nothing. A count of 0
  // shows that a click ended before it reached the page.
  int selections = 0;

  Variant TabPages(const Variant&) override { return pages; }
  Variant SelectedItem(const Variant&, const Variant&) override {
    ++selections;
    return selected;
  }
  Variant PageFolder(const Variant& p) override { return GetMember(p, "Folder"); }
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").Text(); }
  std::string FolderAliasByItem(const Variant& item) override { return GetMember(item, "Alias").Text(); }
  Variant FolderClassByItem(const Variant& item) override {
    auto it = itemClasses.find(PageNameOf(item));
    return it == itemClasses.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderByAlias(const std::string& alias, const std::string& second) override {
    // The pair is looked up in the order it is asked: "Companies" and "Contacts" give the key
    // "Companies+Contacts". The same two aliases the other way round find nothing unless a test
    // adds them too.
    auto it = folders.find(second.empty() ? alias : alias + "+" + second);
    return it == folders.end() ? Variant::Nothing() : it->second;
  }
  std::string SafeEntryID(const Variant& item) override {
    // A read that fails gives an empty id, so the command sees such an item just like one that has
    // no EntryID yet.
    return ValueOr([&] { return GetMember(item, "EntryID").Text(); }, std::string());
  }
  std::string FieldText(const Variant& item, const std::string& name) override { return GetMember(item, name).Text(); }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "Key").Text(); }
  Variant ItemBySearchKey(const Variant& folder, const std::string& key) override {
    // Noted as folder name and key, for example "Contacts K-ADA".
    keySearches.push_back(GetMember(folder, "Name").Text() + " " + key);
    return byKey;
  }
  void DoEvents(const Variant&) override {}
  links::LinkUpdate RemoveLinkByID(const Variant& item, const std::string& entryId) override {
    // Returns before anything is noted, so a side with unreadable links shows no "row ... out of
    // ..." entry in calls.
    if (unreadable.count(PageNameOf(item))) return links::LinkUpdate::StoredLinksUnreadable;
    calls.push_back("row " + entryId + " out of " + PageNameOf(item));
    return links::LinkUpdate::Changed;
  }
  void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parent) override {
    calls.push_back("primary of " + PageNameOf(item) + " for " + alias + " " + PageNameOf(parent));
  }
  void UpdateQvLinks(const Variant& item) override { calls.push_back("rebuild " + PageNameOf(item)); }
  void LinksChanged(const Variant&) override { calls.push_back("links display"); }
  Variant MessageOf(const Variant& item) override {
    const std::string name = PageNameOf(item);
    if (messageless.count(name)) return Variant::Nothing();
    auto message = FakeObject::Make("Message");
    // The item's name is captured by value because Delete runs after MessageOf has returned. The
    // note is made on the delete itself, so fetching a message without deleting it leaves no trace
    // in calls.
    message->WithGetter("Delete", [this, name](Args&) {
      calls.push_back("delete " + name);
      return Variant();
    });
    return Variant(ObjectPtr(message));
  }
  bool MayDelete(const Variant& item) override { return !undeletable.count(PageNameOf(item)); }
};

class TabPageDeleteTest : public runtime::test::RuntimeTest {
 public:
  // Public: the tables' cases arrange the fixture through a reference.
  void SetUp() override {
    // Runs once for each test. The table tests call Reset again for every row, so one row's
    // arrangement does not reach the next.
    RuntimeTest::SetUp();
    Reset();
  }
  // Every case starts from the company's window, Ada selected on its
  // Contacts page.
  void Reset() {
    // Assigned in place, not made anew: the command was built with this object and with shown, and
    // the items' Save notes into services.calls.
    services = PageFakeServices{};
    shown = runtime::test::AnsweringBoxes{};
    findFilters.clear();
    companyClass->LinksToolBar = false;
    objects.General = general;
    // A value the command would not write itself. A test can then tell a pending request that was
    // left alone ("stale") from one that was cleared.
    general->CommandBarOpenItem = "stale";
    for (const char* alias : {"Companies", "Contacts", "Company Contacts", "Journals", "Contact Contacts"}) {
      // The folder's Name doubles as its alias, since AliasByFolder reads just that. Being in
      // folderObjects does not make a folder findable; FolderByAlias sees only what is put in
      // services.folders below.
      auto folder = FakeObject::Make("MAPIFolder");
      folder->With("Name", Variant(alias));
      folderObjects[alias] = folder;
    }
    company = Item("Analytical Engines", "ContactItem", "IPM.Contact.Company", "COMPANY", "K-CO", "Companies");
    ada = Item("Ada Lovelace", "ContactItem", "IPM.Contact.QVContact", "ADA", "K-ADA", "Contacts");
    association = Item("Ada to Engines", "ContactItem", "IPM.Contact.Association", "ASSOC", "K-AS", "Company Contacts");
    // The associating key is the company's and the associated key is Ada's, the same order as the
    // Associations pair set below. A test that changes one of them has to keep the two in step.
    association->With("qvAssociatingSearchkey", Variant("K-CO")).With("qvAssociatedSearchkey", Variant("K-ADA"));
    // The owner, the window, the bars and the pages live through the whole test, so Reset sets
    // their members again each time; one test makes Ada the owner's item.
    owner->With("GetClassItem", Variant(ObjectPtr(company))).With("Alias", Variant("Companies"));
    // The road from the clicked control to the window's item: control, its bar, the bar's window,
    // CurrentItem. The owner's GetClassItem gives the same company here; the last test makes the
    // two differ.
    window->With("CurrentItem", Variant(ObjectPtr(company)));
    bar->With("Parent", Variant(ObjectPtr(window)));
    control->With("Parent", Variant(ObjectPtr(bar)));
    pages->With("Folder", Variant(ObjectPtr(folderObjects["Contacts"])));
    companyClass->LinksToolBar = true;
    associationClass->Associations = {"Companies", "Contacts"};
    services.pages = Variant(ObjectPtr(pages));
    services.itemClasses["Analytical Engines"] = Variant(ObjectPtr(companyClass));
    services.itemClasses["Ada Lovelace"] = Variant(ObjectPtr(plainClass));
    services.itemClasses["Ada to Engines"] = Variant(ObjectPtr(associationClass));
    services.folders["Contacts"] = Variant(ObjectPtr(folderObjects["Contacts"]));
    // The association item can be found only through this pair's folder. Tests take the entry
    // away, or put in a folder that finds nothing, to get a linked item without an association.
    services.folders["Companies+Contacts"] = Variant(ObjectPtr(PairFolder(association)));
    // Ada and the company each link the other; the association item links both.
    Links(company, {ada});
    Links(ada, {company});
    Links(association, {company, ada});
    services.selected = Variant(ObjectPtr(ada));
  }

  FakePtr Item(const std::string& name, const std::string& type, const std::string& messageClass,
               const std::string& entryId, const std::string& key, const std::string& alias) {
    auto item = FakeObject::Make(type);
    item->With("Name", Variant(name))
        .With("", Variant(name))
        .With("MessageClass", Variant(messageClass))
        .With("EntryID", Variant(entryId))
        .With("Key", Variant(key))
        .With("Alias", Variant(alias))
        .WithGetter("Save", [this, name](Args&) {
          services.calls.push_back("save " + name);
          return Variant();
        });
    return item;
  }
  // The item's client links, to these items (held weakly: the items link
  // one another, and the fixture keeps them).
  void Links(const FakePtr& item, const std::vector<FakePtr>& targets) {
    // The three getters share one list, so a Remove is seen by the next Count and Item, and the
    // later links move down by one as in a live collection.
    auto list = std::make_shared<std::vector<std::weak_ptr<FakeObject>>>(targets.begin(), targets.end());
    auto links = FakeObject::Make("Links");
    const std::string name = PageNameOf(Variant(ObjectPtr(item)));
    links->WithGetter("Count", [list](Args&) { return Variant::Long(static_cast<std::int32_t>(list->size())); })
        .WithGetter("Item",
                    [list](Args& a) {
                      auto link = FakeObject::Make("Link");
                      // Links are counted from 1: Item(1) is the first entry of the list, and at()
                      // throws for 0 or a number past the end. A target that no longer exists
                      // gives a link whose Item is Nothing.
                      const FakePtr target = list->at(static_cast<std::size_t>(a[0].ToLong()) - 1).lock();
                      link->With("Item", target ? Variant(ObjectPtr(target)) : Variant::Nothing());
                      return Variant(ObjectPtr(link));
                    })
        .WithGetter("Remove", [this, list, name](Args& a) {
          const auto at = list->begin() + (a[0].ToLong() - 1);
          // The target is taken before the erase, which makes the iterator invalid. The note names
          // the link's position and both ends, as in "client link 1 of Ada Lovelace to Analytical
          // Engines removed".
          const FakePtr target = at->lock();
          services.calls.push_back("client link " + std::to_string(a[0].ToLong()) + " of " + name + " to " +
                                   (target ? PageNameOf(Variant(ObjectPtr(target))) : "?") + " removed");
          list->erase(at);
          return Variant();
        });
    // Replaces the links the item had, so a row can call Links again after Reset to take a target
    // away.
    item->With("Links", Variant(ObjectPtr(links)));
  }
  // A folder whose Find gives this item (Nothing for nullptr).
  FakePtr PairFolder(const FakePtr& found) {
    auto items = FakeObject::Make("Items");
    // Find gives the same item whatever the filter says. The filter is only noted, and the lookup
    // test compares it on its own.
    items->WithGetter("Find", [this, found](Args& a) {
      findFilters.push_back(a[0].Text());
      return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
    });
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant("Company Contacts")).With("Items", Variant(ObjectPtr(items)));
    return folder;
  }
  // The company's page of association items, the association selected.
  void AssociationPage() {
    pages->With("Folder", Variant(ObjectPtr(folderObjects["Company Contacts"])));
    services.selected = Variant(ObjectPtr(association));
  }

  // The button clicked (through the given control); whether the chain was
  // told to leave early.
  void Click(const std::string& tag, const FakePtr& clicked = nullptr) {
    // Without a control of its own, the click goes through the fixture's button, which stands
    // directly on the window's bar.
    const FakePtr used = clicked ? clicked : control;
    used->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    wrapper->SetObject(Variant(ObjectPtr(used)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(used)), cancel);
    DispatchClick dispatch{click, click.Tag()};
    // The command is run directly and not through a dispatcher, so these tests say nothing about
    // which tags are routed to it.
    command.Run(dispatch);
  }

  TabPageFinding Lookup() {
    // This wrapper gets neither a control nor a parent: the owner and the window's item are handed
    // to Lookup directly, so the road over the control's bars plays no part here.
    auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    TabPageFinding found;
    // Lookup's own result goes into a member because this helper already returns the finding. The
    // window's item is fixed as the company; a test with another one has to call the command
    // itself.
    lookupWentOn = command.Lookup(Variant(ObjectPtr(wrapper)), Variant(ObjectPtr(owner)), Variant(ObjectPtr(company)),
                                  found);
    return found;
  }

  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  std::map<std::string, FakePtr> folderObjects;
  FakePtr company;
  FakePtr ada;
  FakePtr association;
  FakePtr window = FakeObject::Make("Inspector");
  FakePtr bar = FakeObject::Make("CommandBar");
  FakePtr control = FakeObject::Make("CommandBarButton");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  std::shared_ptr<FakeWrapper> pages = FakeWrapper::Make("clsMultiPage");
  std::shared_ptr<FakeFolderClass> companyClass = FakeFolderClass::Make();
  std::shared_ptr<FakeFolderClass> plainClass = FakeFolderClass::Make();
  std::shared_ptr<FakeFolderClass> associationClass = FakeFolderClass::Make();
  std::vector<std::string> findFilters;
  bool lookupWentOn = false;
  test::IgnoredClicks clicks;
  NoWrapperServices wrapperServices;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  PageFakeServices services;
  runtime::test::AnsweringBoxes shown;
  // Declared after shown and services. Members are built in the order they are declared and
  // destroyed in reverse, so both exist for as long as the command does.
  TabPageDelete command{{shown, objects, services}};
};

TEST_F(TabPageDeleteTest, TheLookupFindsTheAssociationItemAndTheLinkedItemFromThePagesSelection) {
  struct Row {
    const char* name;
    std::function<void(TabPageDeleteTest&)> arrange;
    const char* association;
    const char* linked;
  };
  const std::vector<Row> rows{
      {"a plain page: the association found in the pair's folder", [](TabPageDeleteTest&) {}, "Ada to Engines",
       "Ada Lovelace"},
      {"a plain page whose pair has no association folder",
       [](TabPageDeleteTest& t) { t.services.folders.erase("Companies+Contacts"); }, "", "Ada Lovelace"},
      {"a plain page whose pair's folder holds no association item",
       [](TabPageDeleteTest& t) { t.services.folders["Companies+Contacts"] = Variant(ObjectPtr(t.PairFolder(nullptr))); },
       "", "Ada Lovelace"},
      {"a selection of no folder class", [](TabPageDeleteTest& t) { t.services.itemClasses.erase("Ada Lovelace"); }, "",
       "Ada Lovelace"},
      {"an association page: the other side among the association's links", [](TabPageDeleteTest& t) { t.AssociationPage(); },
       "Ada to Engines", "Ada Lovelace"},
      {"an association page: the other side found by its key in the other folder",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // With Ada gone from the association's links, the other side can only come from the
         // search by key, which is answered with her through byKey.
         t.Links(t.association, {t.company});
         t.services.byKey = Variant(ObjectPtr(t.ada));
       },
       "Ada to Engines", "Ada Lovelace"},
      {"an association page: the key found nowhere",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // byKey is still Nothing after Reset, so the search is made and finds no one. The
         // association is kept and the linked item stays unset.
         t.Links(t.association, {t.company});
       },
       "Ada to Engines", ""},
      {"an association page: an empty key is not searched for",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         t.Links(t.association, {t.company});
         t.association->With("qvAssociatedSearchkey", Variant(std::string()));
         // The fake would give Ada for any key, so a search made here would fill the linked item.
         // That it stays unset shows that no search took place.
         t.services.byKey = Variant(ObjectPtr(t.ada));
       },
       "Ada to Engines", ""},
      {"an association page whose other folder is missing: the selection stays the linked item",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // The other side cannot be looked for without its folder, so both columns name the same
         // item: the association that was selected.
         t.services.folders.erase("Contacts");
       },
       "Ada to Engines", "Ada to Engines"},
      {"a form without tab pages", [](TabPageDeleteTest& t) { t.services.pages = Variant::Nothing(); }, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    findFilters.clear();
    row.arrange(*this);
    const TabPageFinding found = Lookup();
    // True for every row, also for the form without tab pages: finding nothing is an answer, not a
    // failure of the lookup.
    EXPECT_TRUE(lookupWentOn);
    EXPECT_EQ(found.association.HoldsObject() ? PageNameOf(found.association) : "", row.association);
    EXPECT_EQ(found.linked.HoldsObject() ? PageNameOf(found.linked) : "", row.linked);
  }
  // The pair's association item is found whichever side each item is on.
  Reset();
  findFilters.clear();
  Lookup();
  // One Find is enough for both directions, as the filter covers them. The assertion also guards
  // the index on the next line.
  ASSERT_EQ(findFilters.size(), 1u);
  EXPECT_EQ(findFilters[0], AssociationFilter("K-CO", "K-ADA"));
  // The key search looks in the other side's folder for the associated key.
  Reset();
  AssociationPage();
  // Ada is left out of the links to force the key search. The window stands for "Companies", so
  // the search goes to the pair's other alias, "Contacts", with the associated key, K-ADA.
  Links(association, {company});
  Lookup();
  EXPECT_EQ(services.keySearches, std::vector<std::string>{"Contacts K-ADA"});
}

TEST_F(TabPageDeleteTest, AnAssociationWithinOneFolderTakesTheOtherKeyWhenTheFirstIsTheWindowItemsOwn) {
  // Ada's page of the contacts associated with contacts: the association
  // item names Ada on its associated side, Babbage on its associating side.
  auto babbage = Item("Charles Babbage", "ContactItem", "IPM.Contact.QVContact", "BABBAGE", "K-CB", "Contacts");
  auto pair = FakeFolderClass::Make();
  // Both sides have the same alias, so the alias cannot tell which side the window's item is on;
  // only the keys can. The associated key, K-ADA, is Ada's own, which leaves K-CB.
  pair->Associations = {"Contacts", "Contacts"};
  association->With("qvAssociatedSearchkey", Variant("K-ADA")).With("qvAssociatingSearchkey", Variant("K-CB"));
  services.itemClasses["Ada to Engines"] = Variant(ObjectPtr(pair));
  // Ada comes first on purpose: a lookup that took the first linked contact would give the
  // window's own item. The links hold Babbage weakly, so the local variable is what keeps him
  // alive.
  Links(association, {ada, babbage});
  owner->With("GetClassItem", Variant(ObjectPtr(ada))).With("Alias", Variant("Contacts"));
  AssociationPage();
  auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
  TabPageFinding found;
  ASSERT_TRUE(command.Lookup(Variant(ObjectPtr(wrapper)), Variant(ObjectPtr(owner)), Variant(ObjectPtr(ada)), found));
  EXPECT_EQ(PageNameOf(found.linked), "Charles Babbage");
}

TEST_F(TabPageDeleteTest, NothingHappensForAnItemNeverSavedOrWithNothingSelected) {
  // The window's item was never saved: not even the page is asked.
  company->With("EntryID", Variant(std::string()));
  Click("QV Delete");
  // The check for a saved item comes before everything else: the page was not asked and the
  // pending open request was not touched either.
  EXPECT_EQ(services.selections, 0);
  EXPECT_EQ(general->CommandBarOpenItem, "stale");
  // Nothing selected on the page.
  Reset();
  services.selected = Variant::Nothing();
  Click("Remove Link");
  // For a saved item the page is asked once. The pending request is cleared although the click
  // then ends without a question.
  EXPECT_EQ(services.selections, 1);
  EXPECT_EQ(general->CommandBarOpenItem, "") << "the pending open request is cleared";
  for (const char* tag : {"QV Delete", "Remove Link"}) {
    // No tab pages: nothing found, nothing asked.
    Reset();
    services.pages = Variant::Nothing();
    Click(tag);
    EXPECT_TRUE(shown.prompts.empty()) << tag;
    EXPECT_TRUE(services.calls.empty()) << tag;
  }
  EXPECT_TRUE(shown.prompts.empty());
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(TabPageDeleteTest, DeleteRemovesForGoodWhatTheLookupFound) {
  struct Row {
    const char* name;
    std::function<void(TabPageDeleteTest&)> arrange;
    std::vector<std::string> calls;
  };
  // Only the sides that remain are unlinked. From a plain row Ada is deleted too, so her links are
  // left as they are; from an association row she stays, so her side is taken apart first and then
  // the window's. The deletes always follow the unlinking.
  const std::vector<Row> rows{
      {"association and plain row: the window side unlinked, then both deleted, the window saved",
       [](TabPageDeleteTest&) {},
       {"row ADA out of Analytical Engines", "primary of Analytical Engines for Contacts Ada Lovelace",
        "row ASSOC out of Analytical Engines", "rebuild Analytical Engines",
        "client link 1 of Analytical Engines to Ada Lovelace removed",
        "primary of Analytical Engines for Contacts Ada Lovelace", "rebuild Analytical Engines", "delete Ada to Engines",
        "delete Ada Lovelace", "links display", "save Analytical Engines"}},
      {"association row: both sides unlinked, only the association deleted",
       [](TabPageDeleteTest& t) { t.AssociationPage(); },
       {"row COMPANY out of Ada Lovelace", "primary of Ada Lovelace for Companies Analytical Engines",
        "row ASSOC out of Ada Lovelace", "rebuild Ada Lovelace", "client link 1 of Ada Lovelace to Analytical Engines removed",
        "primary of Ada Lovelace for Companies Analytical Engines", "rebuild Ada Lovelace",
        "row ADA out of Analytical Engines", "primary of Analytical Engines for Contacts Ada Lovelace",
        "row ASSOC out of Analytical Engines", "rebuild Analytical Engines",
        "client link 1 of Analytical Engines to Ada Lovelace removed",
        "primary of Analytical Engines for Contacts Ada Lovelace", "rebuild Analytical Engines", "delete Ada to Engines",
        "links display", "save Analytical Engines"}},
      {"only the association item (its other side gone)",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // Ada is neither among the links nor found by key, so there is no pair to take apart: the
         // association goes and the window's item is not saved.
         t.Links(t.association, {t.company});
       },
       {"delete Ada to Engines"}},
      {"only the linked item", [](TabPageDeleteTest& t) { t.services.folders.erase("Companies+Contacts"); },
       {"delete Ada Lovelace"}},
      {"an association item without message: nothing",
       [](TabPageDeleteTest& t) { t.services.messageless.insert("Ada to Engines"); }, {}},
      {"a window without a links bar is saved without its display refreshed",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // Without a links bar the "links display" step drops out. The emptied links and the
         // IPM.Post classes below also take away the client link and record steps, which leaves
         // the delete and the save.
         t.companyClass->LinksToolBar = false;
         t.Links(t.company, {});
         t.Links(t.ada, {});
         t.company->With("MessageClass", Variant("IPM.Post"));
         t.ada->With("MessageClass", Variant("IPM.Post"));
       },
       {"delete Ada to Engines", "save Analytical Engines"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    row.arrange(*this);
    // One answer for one question. The prompts are compared as a whole, so a second box would fail
    // the row.
    shown.answers = {kPageYes};
    Click("QV Delete");
    ASSERT_EQ(shown.prompts, std::vector<std::string>{kTabPageDeletePrompt});
    // 52 is 4 for Yes/No plus 48 for the exclamation icon. No default button is added, so Yes is
    // the default.
    EXPECT_EQ(shown.buttons[0], 52) << "Yes/No, exclamation";
    EXPECT_EQ(services.calls, row.calls);
  }
  // No changes nothing.
  Reset();
  shown.answers = {kPageNo};
  Click("QV Delete");
  EXPECT_EQ(shown.prompts.size(), 1u);
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(TabPageDeleteTest, RemoveLinkTakesTheLinkApartAndKeepsBothItems) {
  struct Row {
    const char* name;
    std::function<void(TabPageDeleteTest&)> arrange;
    const char* other;
    std::vector<std::string> calls;
  };
  // Both items stay, so both sides are always unlinked when there is an association. The order
  // depends on the page: a plain row starts with the window's side, an association row with the
  // other. The association item is deleted after both.
  const std::vector<Row> rows{
      {"association and plain row: the window side, then the other, the association deleted",
       [](TabPageDeleteTest&) {}, "Ada Lovelace",
       {"row ADA out of Analytical Engines", "primary of Analytical Engines for Contacts Ada Lovelace",
        "row ASSOC out of Analytical Engines", "rebuild Analytical Engines",
        "client link 1 of Analytical Engines to Ada Lovelace removed",
        "primary of Analytical Engines for Contacts Ada Lovelace", "rebuild Analytical Engines",
        "row COMPANY out of Ada Lovelace", "primary of Ada Lovelace for Companies Analytical Engines",
        "row ASSOC out of Ada Lovelace", "rebuild Ada Lovelace", "client link 1 of Ada Lovelace to Analytical Engines removed",
        "primary of Ada Lovelace for Companies Analytical Engines", "rebuild Ada Lovelace", "delete Ada to Engines",
        "links display", "save Analytical Engines"}},
      {"association row: the other side first", [](TabPageDeleteTest& t) { t.AssociationPage(); }, "Ada Lovelace",
       {"row COMPANY out of Ada Lovelace", "primary of Ada Lovelace for Companies Analytical Engines",
        "row ASSOC out of Ada Lovelace", "rebuild Ada Lovelace", "client link 1 of Ada Lovelace to Analytical Engines removed",
        "primary of Ada Lovelace for Companies Analytical Engines", "rebuild Ada Lovelace",
        "row ADA out of Analytical Engines", "primary of Analytical Engines for Contacts Ada Lovelace",
        "row ASSOC out of Analytical Engines", "rebuild Analytical Engines",
        "client link 1 of Analytical Engines to Ada Lovelace removed",
        "primary of Analytical Engines for Contacts Ada Lovelace", "rebuild Analytical Engines", "delete Ada to Engines",
        "links display", "save Analytical Engines"}},
      {"only the association item: deleted, the window not saved",
       [](TabPageDeleteTest& t) {
         t.AssociationPage();
         // With no other side found, the question names the association item itself as the far end
         // of the link.
         t.Links(t.association, {t.company});
       },
       "Ada to Engines", {"delete Ada to Engines"}},
      {"only a linked contact: its links to the window item go, saved; the window saved",
       [](TabPageDeleteTest& t) { t.services.folders.erase("Companies+Contacts"); }, "Ada Lovelace",
       {"row COMPANY out of Ada Lovelace", "primary of Ada Lovelace for Companies Analytical Engines",
        "rebuild Ada Lovelace", "client link 1 of Ada Lovelace to Analytical Engines removed",
        "primary of Ada Lovelace for Companies Analytical Engines", "rebuild Ada Lovelace", "save Ada Lovelace",
        "rebuild Ada Lovelace", "links display", "save Analytical Engines"}},
      {"only a linked item that is no contact: its client link goes, its records stay",
       [](TabPageDeleteTest& t) {
         // Without an association only the linked item's side is changed: Ada loses her links to
         // the company and is saved, while no row and no client link is taken out of the company.
         // The company is still saved at the end.
         t.services.folders.erase("Companies+Contacts");
         // The class decides whether the stored records are touched. Compared with the row before,
         // "row COMPANY out of Ada Lovelace" and the two steps after it are missing, and the
         // client link still goes.
         t.ada->With("MessageClass", Variant("IPM.Activity"));
       },
       "Ada Lovelace",
       {"client link 1 of Ada Lovelace to Analytical Engines removed",
        "primary of Ada Lovelace for Companies Analytical Engines", "rebuild Ada Lovelace", "save Ada Lovelace",
        "rebuild Ada Lovelace", "links display", "save Analytical Engines"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    row.arrange(*this);
    shown.answers = {kPageYes};
    Click("Remove Link");
    ASSERT_EQ(shown.prompts, std::vector<std::string>{TabPageRemoveLinkPrompt("Analytical Engines", row.other)});
    // 292 is 4 for Yes/No, 32 for the question icon and 256 for the second button as the default.
    EXPECT_EQ(shown.buttons[0], 292) << "Yes/No, question, No the default";
    EXPECT_EQ(services.calls, row.calls);
  }
  // The rows build their expected prompt with the same function, so only this literal pins the
  // wording and the order of the two names.
  EXPECT_EQ(TabPageRemoveLinkPrompt("Analytical Engines", "Ada Lovelace"),
            "Are you sure you want to remove the link from [{Analytical Engines}] to [{Ada Lovelace}]?");
  // No changes nothing; without an association message nothing either.
  Reset();
  shown.answers = {kPageNo};
  Click("Remove Link");
  EXPECT_EQ(shown.prompts.size(), 1u);
  EXPECT_TRUE(services.calls.empty());
  Reset();
  // The question is asked and answered Yes, yet nothing is noted: the association's message has to
  // be there before any link is taken out. The lower-case tag below is accepted as well.
  services.messageless.insert("Ada to Engines");
  shown.answers = {kPageYes};
  Click("remove link");
  EXPECT_EQ(shown.prompts.size(), 1u);
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(TabPageDeleteTest, AnItemTheUserMayNotDeleteRefusesTheWholeClickBeforeAnyLinkIsTouched) {
  struct Row {
    const char* name;
    const char* tag;
    bool associationPage;
    const char* undeletable;
    bool refused;
  };
  // Only items the click would delete are asked about. "QV Delete" deletes Ada from a plain row
  // but not from an association row, and "Remove Link" keeps her in both, so her missing right
  // matters in the first case alone.
  const std::vector<Row> rows{
      {"delete, plain row: the contact", "QV Delete", false, "Ada Lovelace", true},
      {"delete, plain row: the association item", "QV Delete", false, "Ada to Engines", true},
      {"delete, association row: the association item", "QV Delete", true, "Ada to Engines", true},
      {"delete, association row: the contact stays, so it is not asked", "QV Delete", true, "Ada Lovelace", false},
      {"remove link: the association item", "Remove Link", false, "Ada to Engines", true},
      {"remove link: the contact stays", "Remove Link", false, "Ada Lovelace", false},
      {"delete with every right", "QV Delete", false, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    if (row.associationPage) AssociationPage();
    services.undeletable.insert(row.undeletable);
    // A Yes stands ready for the refused rows too, so a click that went on to the question would
    // leave calls behind.
    shown.answers = {kPageYes};
    Click(row.tag);
    if (row.refused) {
      // The refusal is the only box: the rights are checked before the question, not after a Yes.
      EXPECT_EQ(shown.prompts, std::vector<std::string>{outlook::text::kNoPermission});
      EXPECT_EQ(shown.buttons[0], 48);
      EXPECT_TRUE(services.calls.empty());
    } else {
      // at() throws when no box was shown, so a click that ended silently fails the row.
      EXPECT_NE(shown.prompts.at(0), outlook::text::kNoPermission);
      EXPECT_FALSE(services.calls.empty());
    }
  }
}

TEST_F(TabPageDeleteTest, ASideWhoseStoredLinksCannotBeReadKeepsThemAndTheUserIsToldOnce) {
  // Both sides are unreadable, which is what makes "once" a real test: two failures, but only one
  // warning after the question.
  services.unreadable = {"Analytical Engines", "Ada Lovelace"};
  AssociationPage();
  shown.answers = {kPageYes};
  Click("Remove Link");
  ASSERT_EQ(shown.prompts.size(), 2u);
  EXPECT_EQ(shown.prompts[1], kTabPageUnreadableLinks);
  EXPECT_EQ(shown.buttons[1], 48);
  // No rows taken out, no rebuild: only the client links and what follows.
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"client link 1 of Ada Lovelace to Analytical Engines removed",
                                      "primary of Ada Lovelace for Companies Analytical Engines",
                                      "client link 1 of Analytical Engines to Ada Lovelace removed",
                                      "primary of Analytical Engines for Contacts Ada Lovelace", "delete Ada to Engines",
                                      "links display", "save Analytical Engines"}));
}

TEST_F(TabPageDeleteTest, TheWindowItemIsReachedThroughAPopupsBars) {
  // "Remove Item" > "Item": the entry's bar belongs to the popup, which
  // stands on the window's bar.
  auto popup = FakeObject::Make("CommandBarPopup");
  auto popupBar = FakeObject::Make("CommandBar");
  auto entry = FakeObject::Make("CommandBarButton");
  // The road is now two steps longer: entry, the popup's bar, the popup, the window's bar, the
  // window. A command that looked only at the parent of the entry's bar would stop at the popup.
  popup->With("Parent", Variant(ObjectPtr(bar)));
  popupBar->With("Parent", Variant(ObjectPtr(popup)));
  entry->With("Parent", Variant(ObjectPtr(popupBar)));
  // Only the window gives the draft; the owner still gives the saved company. If the command used
  // the owner's item or lost the way to the window, it would go on and ask the page for its
  // selection.
  window->With("CurrentItem", Variant(ObjectPtr(Item("Draft", "ContactItem", "IPM.Contact", "", "", "Companies"))));
  Click("QV Delete", entry);
  EXPECT_EQ(services.selections, 0) << "the window's item was never saved";
}

}  // namespace
}  // namespace qv::commands
