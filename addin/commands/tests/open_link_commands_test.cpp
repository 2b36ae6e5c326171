// The open commands of item windows: the links box's entry by its IDs or by
// the box itself, the tab page's selection on a plain page and on a page of
// association items (the other side found among the association's links or
// by its key, a broken association offered for deletion, one that no longer
// links back offered for repair), and the open-association command.
#include "addin/commands/open_link_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::commands {
namespace {

using runtime::test::FakeFolderClass;
using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// The answers queued in `shown.answers` for the message boxes; the values are the Yes and No
// results of a Windows message box.
constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;

// Looks classes up by alias, or by "first+second" when a second alias is given. An alias without
// an entry answers Nothing, which is how a page whose folder has no class is played.
struct OpenFolderClasses : inspectors::FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    auto it = classes.find(second.empty() ? alias : alias + "+" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
};

// The services over a small world of named items: each item's fields,
// search key and folder are the fake's members; everything done is written
// down in `calls`.
struct OpenFakeServices : OpenLinkServices {
  // Empty stands for an owner that has no links box, which differs from a box with no entries.
  std::optional<LinksBoxState> box;
  std::map<std::string, Variant> byIds;  // "EntryID|StoreID"
  Variant fromControl = Variant::Nothing();
  Variant pages = Variant::Nothing();
  Variant viewControl = Variant::Nothing();
  Variant selected = Variant::Nothing();
  std::map<std::string, Variant> folders;       // alias, or "first+second"
  std::map<std::string, Variant> itemClasses;   // item name
  std::map<std::string, std::vector<std::string>> links;  // item name: EntryIDs
  std::map<std::string, FetchedLink> fetched;   // EntryID
  // Three answers: an empty optional means the folder could not be searched, Nothing means it was
  // searched without a hit, and an object is the hit. The command may call an association broken
  // on the second answer, not on the first.
  std::optional<Variant> byKey;                 // the key search's answer
  // Kept apart from `calls`, so a test can check which folder and key were searched without the
  // search showing up among the actions.
  std::vector<std::string> keySearches;
  Variant created = Variant::Nothing();
  std::vector<std::string> calls;

  // Reading a member may fail, for instance on Nothing. The failure becomes "?", so writing down a
  // call does not itself end the test.
  static std::string NameOf(const Variant& item) {
    return ValueOr([&] { return GetMember(item, "Name").Text(); }, std::string("?"));
  }

  std::optional<LinksBoxState> LinksBox(const Variant&) override { return box; }
  Variant ItemFromIDs(const std::string& entryId, const std::string& storeId) override {
    auto it = byIds.find(entryId + "|" + storeId);
    return it == byIds.end() ? Variant::Nothing() : it->second;
  }
  Variant LinkedItemFromControl(const Variant&) override { return fromControl; }
  // A failed read gives an empty ID, the same answer as for an item that was not saved.
  std::string SafeEntryID(const Variant& item) override {
    return ValueOr([&] { return GetMember(item, "EntryID").Text(); }, std::string());
  }
  Variant TabPages(const Variant&) override { return pages; }
  // Any name gets the same view control; the recorded name is what shows that the page's own
  // ViewControl entry was used.
  Variant ControlByName(const Variant&, const std::string& name) override {
    calls.push_back("control " + name);
    return viewControl;
  }
  Variant AssociatedItemFromViewControl(const Variant&, const Variant&) override { return selected; }
  // In this world a folder's Name is its alias, so ShowPage decides the alias a page has.
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").Text(); }
  Variant FolderByAlias(const std::string& alias, const std::string& second) override {
    auto it = folders.find(second.empty() ? alias : alias + "+" + second);
    return it == folders.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderClassByItem(const Variant& item) override {
    auto it = itemClasses.find(NameOf(item));
    return it == itemClasses.end() ? Variant::Nothing() : it->second;
  }
  std::string FieldText(const Variant& item, const std::string& name) override { return GetMember(item, name).Text(); }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "Key").Text(); }
  void ClearItemChanged(const Variant& item) override { calls.push_back("unchanged " + NameOf(item)); }
  void DoEvents(const Variant&) override {}
  // Indexing the map adds an empty list for an item without an entry, so such an item simply has
  // no links.
  std::vector<std::string> LinkedEntryIDs(const Variant& item) override { return links[NameOf(item)]; }
  // An ID that no test set up answers a default FetchedLink, without an item taken from the map.
  FetchedLink FetchLink(const std::string& entryId) override {
    auto it = fetched.find(entryId);
    return it == fetched.end() ? FetchedLink{} : it->second;
  }
  void RemoveLinkByID(const Variant& item, const std::string& entryId) override {
    calls.push_back("remove link " + entryId + " of " + NameOf(item));
  }
  void AddLinkByID(const Variant& item, const std::string& entryId) override {
    calls.push_back("link id " + entryId + " to " + NameOf(item));
  }
  // Answers `byKey` whatever the folder and key are. A test that cares about them has to look at
  // `keySearches`, for example "Contacts K-ADA".
  std::optional<Variant> FindBySearchKey(const Variant& folder, const std::string& key) override {
    keySearches.push_back(GetMember(folder, "Name").Text() + " " + key);
    return byKey;
  }
  void DeletePermanently(const Variant& item) override { calls.push_back("delete " + NameOf(item)); }
  void AddLink(const Variant& item, const Variant& linked) override {
    calls.push_back("link " + NameOf(linked) + " to " + NameOf(item));
  }
  void WriteKeyFields(const Variant& item, const Variant& linked) override {
    calls.push_back("keys of " + NameOf(linked) + " to " + NameOf(item));
  }
  void UpdateQvLinks(const Variant& item) override { calls.push_back("rebuild " + NameOf(item)); }
  Variant CreateAssociationItem(const Variant& associating, const Variant& associated) override {
    calls.push_back("create association " + NameOf(associating) + " + " + NameOf(associated));
    return created;
  }
};

// Builds one open item, the company, in a window with a command bar and tab pages, and runs the
// commands on clicks made by Click(). Tests arrange the world through `services`, the pages and
// the folder classes, then compare the recorded calls and prompts.
class OpenLinkTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    objects.General = general;
    // A leftover value, so that a test can tell whether the command cleared it.
    general->CommandBarOpenItem = "stale";
    // Made before `folderObjects` is filled, so Item gives the company a Parent of its own, named
    // Companies and without a message class, and not the folder object stored below.
    company = Item("Analytical Engines", "ContactItem", "COMPANY", "K-CO", "Companies");
    owner->With("GetClassItem", Variant(ObjectPtr(company))).With("Alias", Variant("Companies"));
    window->With("CurrentItem", Variant(ObjectPtr(company)));
    // Together with the line above and the one below, this makes a chain of parents from the
    // clicked control over its bar and window to the company.
    bar->With("Parent", Variant(ObjectPtr(window)));
    control->With("Parent", Variant(ObjectPtr(bar)));
    // A getter stands in for the method, so opening through the view control leaves a line in
    // `calls`.
    viewControl->WithGetter("Open", [this](Args&) {
      services.calls.push_back("view control open");
      return Variant();
    });
    services.viewControl = Variant(ObjectPtr(viewControl));
    // The folders must exist before ShowPage runs: it indexes `folderObjects`, and a missing alias
    // would put an empty pointer on the page.
    for (const char* alias : {"Companies", "Contacts", "Associations", "Journals"}) {
      folderObjects[alias] = Folder(alias, std::string(alias) == "Journals" ? "IPM.Activity" : "IPM.Contact.QV");
    }
    pages->With("ViewControl", Variant("ovcQVItems"));
    ShowPage("Contacts");
    services.pages = Variant(ObjectPtr(pages));
    plainClass->With("FolderItem", Variant("Contact"));
    // Having two aliases here is what makes a class an association; `plainClass` gets none. The
    // order matters too: the first alias goes with the associating key and the second with the
    // associated key.
    associationClass->Associations = {"Companies", "Contacts"};
    associationClass->With("FolderItem", Variant("Association"));
    // Companies gets no class here, and Contacts is the one folder the services can find by alias.
    // Tests that need more add it themselves.
    folderClasses.classes["Contacts"] = Variant(ObjectPtr(plainClass));
    folderClasses.classes["Journals"] = Variant(ObjectPtr(plainClass));
    folderClasses.classes["Associations"] = Variant(ObjectPtr(associationClass));
    services.folders["Contacts"] = Variant(ObjectPtr(folderObjects["Contacts"]));
  }

  FakePtr Folder(const std::string& name, const std::string& messageClass) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(name)).With("DefaultMessageClass", Variant(messageClass));
    return folder;
  }
  // Display and Save write the item's name to `calls`, so give items that must be told apart
  // different names even when their IDs and keys are equal. A folder name not yet in
  // `folderObjects` gets a fresh folder with an empty message class.
  FakePtr Item(const std::string& name, const std::string& type, const std::string& entryId, const std::string& key,
               const std::string& folder) {
    auto item = FakeObject::Make(type);
    item->With("Name", Variant(name))
        .With("Subject", Variant(name))
        .With("EntryID", Variant(entryId))
        .With("Key", Variant(key))
        .With("qvLinks", Variant(std::string()))
        .With("Parent", Variant(ObjectPtr(folderObjects.count(folder) ? folderObjects[folder] : Folder(folder, ""))))
        .WithGetter("Display", [this, name](Args&) {
          services.calls.push_back("display " + name);
          return Variant();
        })
        .WithGetter("Save", [this, name](Args&) {
          services.calls.push_back("save " + name);
          return Variant();
        });
    return item;
  }
  void ShowPage(const std::string& alias) { pages->With("Folder", Variant(ObjectPtr(folderObjects[alias]))); }

  // Each click is a new object, so what a command changes in it does not reach the next row of a
  // table; the control, owner and window behind it are shared.
  ItemWindowClick Click() {
    ItemWindowClick click;
    click.control = Variant(ObjectPtr(control));
    click.owner = Variant(ObjectPtr(owner));
    click.buttonWrapper = Variant(ObjectPtr(FakeObject::Make("clsCommandBarButton")));
    return click;
  }

  // The association item joining the company to Ada, on the page of
  // association items, Ada's link first among its links.
  void AssociationPage() {
    ShowPage("Associations");
    // Ada and the association are made anew on each call, so the fields a former row changed on
    // them are gone.
    ada = Item("Ada Lovelace", "ContactItem", "ADA", "K-ADA", "Contacts");
    association = Item("Ada to Engines", "ContactItem", "ASSOC", "K-AS", "Associations");
    // The associated key names Ada, from Contacts, and the associating key names the company.
    association->With("qvAssociatedSearchkey", Variant("K-ADA")).With("qvAssociatingSearchkey", Variant("K-CO"));
    // Ada's links contain the company's key, so by default she links back and no repair is
    // offered. The repair test replaces this value.
    ada->With("qvLinks", Variant("K-CO;"));
    services.selected = Variant(ObjectPtr(association));
    // Classes and links are looked up by item name, so these keys must match the name given to the
    // association above.
    services.itemClasses["Ada to Engines"] = Variant(ObjectPtr(associationClass));
    // Both sides are among the links, so the command has to tell Ada from the open company instead
    // of taking whatever link it meets.
    services.links["Ada to Engines"] = {"ADA", "COMPANY"};
    services.fetched["ADA"] = {LinkFetch::kFound, Variant(ObjectPtr(ada))};
    services.fetched["COMPANY"] = {LinkFetch::kFound, Variant(ObjectPtr(company))};
  }

  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  std::map<std::string, FakePtr> folderObjects;
  FakePtr company;
  FakePtr ada;
  FakePtr association;
  FakePtr window = FakeObject::Make("Inspector");
  FakePtr bar = FakeObject::Make("CommandBar");
  FakePtr control = FakeObject::Make("CommandBarButton");
  FakePtr viewControl = FakeObject::Make("ViewCtl");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  std::shared_ptr<FakeWrapper> pages = FakeWrapper::Make("clsMultiPage");
  std::shared_ptr<FakeFolderClass> plainClass = FakeFolderClass::Make();
  std::shared_ptr<FakeFolderClass> associationClass = FakeFolderClass::Make();
  OpenFolderClasses folderClasses;
  OpenFakeServices services;
  runtime::test::AnsweringBoxes shown;
  // Built from the members above it, so it has to stay the last of them.
  OpenLinkCommands command{{tracer, shown, translator, objects, folderClasses, services}};
};

TEST_F(OpenLinkTest, TheLinksBoxOpensItsEntryByItsIdsOrElseFromTheBoxItself) {
  struct Row {
    const char* name;
    std::vector<std::string> entries;
    std::int32_t listIndex;
    bool byIds;        // the IDs find the item
    bool fromControl;  // the box itself names an item
    std::vector<std::string> calls;
    bool ends;
  };
  // An entry reads "name;EntryID;StoreID" and the list index counts from 1: index 2 picks the
  // second entry and 0 means no row. The click ends when the IDs find the item; opening from the
  // box lets it go on. In the row with two parts the IDs would find Ada, but without a store part
  // they are not used.
  const std::vector<Row> rows = {
      {"three parts, found", {"Ada Lovelace;ADA;STORE"}, 1, true, true, {"display Ada by ids"}, true},
      {"three parts, not found", {"Ada Lovelace;ADA;STORE"}, 1, false, true, {"display Ada from box"}, false},
      {"three parts, nowhere", {"Ada Lovelace;ADA;STORE"}, 1, false, false, {}, false},
      {"the second entry", {"Other;X;Y", "Ada Lovelace;ADA;STORE"}, 2, true, false, {"display Ada by ids"}, true},
      {"fewer parts", {"Ada Lovelace"}, 1, true, true, {"display Ada from box"}, false},
      {"two parts", {"Ada Lovelace;ADA"}, 1, true, false, {}, false},
      {"no row chosen", {"Ada Lovelace;ADA;STORE"}, 0, true, true, {}, false},
      {"no entries", {}, 1, true, true, {}, false},
  };
  // Two items with the same ID and key but different names, so the recorded display tells which
  // way the item was found.
  const FakePtr byIds = Item("Ada by ids", "ContactItem", "ADA", "K-ADA", "Contacts");
  const FakePtr fromBox = Item("Ada from box", "ContactItem", "ADA", "K-ADA", "Contacts");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    services.calls.clear();
    services.box = LinksBoxState{Variant(ObjectPtr(FakeObject::Make("CommandBarComboBox"))), row.listIndex,
                                 "Ada Lovelace", row.entries};
    services.byIds.clear();
    // The key is made of the second and third parts of the entry, so an item is found if the
    // command splits the entry correctly.
    if (row.byIds) services.byIds["ADA|STORE"] = Variant(ObjectPtr(byIds));
    services.fromControl = row.fromControl ? Variant(ObjectPtr(fromBox)) : Variant::Nothing();
    ItemWindowClick click = Click();
    EXPECT_EQ(command.OpenLink(click).ends, row.ends);
    EXPECT_EQ(services.calls, row.calls);
  }
  // An owner without a links box opens nothing and lets the click go on.
  services.box.reset();
  services.calls.clear();
  ItemWindowClick click = Click();
  EXPECT_FALSE(command.OpenLink(click).ends);
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(OpenLinkTest, OpenNeedsASavedItemAndATabPageAndOpensAPlainPagesSelectionThroughItsViewControl) {
  struct Row {
    const char* name;
    std::string entryId;
    bool pagesThere;
    const char* page;
    std::vector<std::string> calls;
  };
  // The rows stop at successive steps: an unsaved item is not even saved by the command, a saved
  // one is saved before the pages are looked at, and a page then opens its selection through the
  // view control. A folder without class is handled like a plain page.
  const std::vector<Row> rows = {
      {"unsaved", "", true, "Contacts", {}},
      {"no tab pages", "COMPANY", false, "Contacts", {"save Analytical Engines"}},
      {"plain page", "COMPANY", true, "Contacts",
       {"save Analytical Engines", "control ovcQVItems", "view control open"}},
      {"page of a folder without class", "COMPANY", true, "Unknown",
       {"save Analytical Engines", "control ovcQVItems", "view control open"}},
  };
  // Put into `folderObjects` but not into `folderClasses`, which gives a page that exists while
  // its class is Nothing.
  folderObjects["Unknown"] = Folder("Unknown", "IPM.Post");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    services.calls.clear();
    general->CommandBarOpenItem = "stale";
    // An empty EntryID is what makes the item count as unsaved.
    company->With("EntryID", Variant(row.entryId));
    services.pages = row.pagesThere ? Variant(ObjectPtr(pages)) : Variant::Nothing();
    ShowPage(row.page);
    ItemWindowClick click = Click();
    // The click ends in each row, also where nothing was opened.
    EXPECT_TRUE(command.OpenItem(click).ends);
    EXPECT_EQ(services.calls, row.calls);
    // An earlier open request is forgotten once the item could be saved.
    EXPECT_EQ(general->CommandBarOpenItem.empty(), !row.entryId.empty());
  }
  // An owner without a class item (an explorer wrapper's button) does nothing.
  services.calls.clear();
  // This wrapper has no GetClassItem member, unlike the fixture's owner, so there is no item to
  // save or open.
  auto explorerOwner = FakeWrapper::Make("clsExplorer");
  ItemWindowClick click = Click();
  click.owner = Variant(ObjectPtr(explorerOwner));
  EXPECT_TRUE(command.OpenItem(click).ends);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(OpenLinkTest, OnAnAssociationPageTheOtherSideIsFoundAndOpened) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> calls;
    std::vector<std::string> keySearches;
  };
  // Each row changes one thing in the world AssociationPage builds; the first changes nothing. In
  // the second only the company's own ID is left among the links, so Ada has to be found by the
  // associated key in the Contacts folder.
  const std::vector<Row> rows = {
      {"among the association's links", [] {},
       {"save Analytical Engines", "display Ada Lovelace", "unchanged Ada Lovelace"}, {}},
      {"by its key when no link names it",
       [this] {
         services.links["Ada to Engines"] = {"COMPANY"};
         services.byKey = Variant(ObjectPtr(ada));
       },
       {"save Analytical Engines", "display Ada Lovelace", "unchanged Ada Lovelace"},
       {"Contacts K-ADA"}},
      {"a page whose folder holds no contacts shows the association itself",
       [this] { folderObjects["Associations"]->With("DefaultMessageClass", Variant("IPM.Post")); },
       {"save Analytical Engines", "display Ada to Engines", "unchanged Ada to Engines"}, {}},
      {"an association item of a class without two sides",
       [this] { services.itemClasses["Ada to Engines"] = Variant(ObjectPtr(plainClass)); },
       {"save Analytical Engines", "display Ada to Engines", "unchanged Ada to Engines"}, {}},
      {"an association item without class", [this] { services.itemClasses.clear(); },
       {"save Analytical Engines"}, {}},
      {"no selection", [this] { services.selected = Variant::Nothing(); }, {"save Analytical Engines"}, {}},
      {"the other side's folder is missing", [this] { services.folders.clear(); }, {"save Analytical Engines"}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssociationPage();
    services.calls.clear();
    services.keySearches.clear();
    services.byKey.reset();
    // Together with AssociationPage and the resets above, this undoes what a former row arranged.
    // The folders map is not refilled, so the row that clears it has to stay last.
    folderObjects["Associations"]->With("DefaultMessageClass", Variant("IPM.Contact.QV"));
    // Runs after the world is rebuilt; earlier, AssociationPage would overwrite the row's links,
    // selection and classes.
    row.arrange();
    ItemWindowClick click = Click();
    EXPECT_TRUE(command.OpenItem(click).ends);
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_EQ(services.keySearches, row.keySearches);
    EXPECT_TRUE(shown.prompts.empty());
  }
}

// With one alias on both sides the folder cannot tell the sides apart, so the keys must. The open
// company has K-CO, and whichever field holds the other key, the search has to be for K-OTHER.
TEST_F(OpenLinkTest, AnAssociationWithinOneFolderTakesTheSideWhoseKeyIsNotTheOpenItems) {
  struct Row {
    const char* name;
    const char* associated;
    const char* associating;
    const char* searched;
  };
  // The company is on the associating side's alias; its key decides which
  // of the two keys names the other side.
  const std::vector<Row> rows = {
      {"the open item associating", "K-OTHER", "K-CO", "Companies K-OTHER"},
      {"the open item associated", "K-CO", "K-OTHER", "Companies K-OTHER"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssociationPage();
    associationClass->Associations = {"Companies", "Companies"};
    // Companies is not in the services' folders by default, and without it the other side's folder
    // would count as missing.
    services.folders["Companies"] = Variant(ObjectPtr(folderObjects["Companies"]));
    // No links at all, so the key search is the one way left to the other side.
    services.links["Ada to Engines"] = {};
    association->With("qvAssociatedSearchkey", Variant(row.associated))
        .With("qvAssociatingSearchkey", Variant(row.associating));
    services.keySearches.clear();
    // The fake would return this item for any key, so it is the check of `keySearches` that proves
    // the right key was chosen.
    services.byKey = Variant(ObjectPtr(Item("Other Engines", "ContactItem", "OTHER", "K-OTHER", "Companies")));
    ItemWindowClick click = Click();
    command.OpenItem(click);
    EXPECT_EQ(services.keySearches, std::vector<std::string>{row.searched});
    EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "display Other Engines"), services.calls.end());
  }
  associationClass->Associations = {"Companies", "Contacts"};
}

// The other side is gone only when its store says so: a link whose item
// cannot be reached for a moment stays, one of another kind is passed over,
// and only a folder searched without a hit makes the association broken.
TEST_F(OpenLinkTest, OnlyALinkKnownToBeGoneLeavesAndOnlyASearchedFolderMakesTheAssociationBroken) {
  struct Row {
    const char* name;
    LinkFetch adaFetch;
    bool adaOfAnotherKind;
    std::optional<bool> searchFinds;  // none: the folder could not be searched
    std::deque<std::int32_t> answers;
    std::vector<std::string> calls;
    std::size_t prompts;
  };
  // Rows that expect no question still have a Yes queued, so a box shown by mistake would go on to
  // delete and fail the comparison. Take the first row: Ada's store says she is gone, her link is
  // removed, the folder is searched without a hit, the question is asked, and Yes deletes the
  // association. An unreachable store removes no link.
  const std::vector<Row> rows = {
      {"gone, searched, none, Yes", LinkFetch::kGone, false, false, {kYes},
       {"save Analytical Engines", "remove link ADA of Ada to Engines", "delete Ada to Engines"}, 1},
      {"gone, searched, none, No", LinkFetch::kGone, false, false, {kNo},
       {"save Analytical Engines", "remove link ADA of Ada to Engines"}, 1},
      {"store not reached, folder not searchable", LinkFetch::kUnknown, false, std::nullopt, {kYes},
       {"save Analytical Engines"}, 0},
      {"store not reached, found by key", LinkFetch::kUnknown, false, true, {},
       {"save Analytical Engines", "display Ada Lovelace", "unchanged Ada Lovelace"}, 0},
      {"an item of another kind, folder not searchable", LinkFetch::kFound, true, std::nullopt, {kYes},
       {"save Analytical Engines"}, 0},
      {"gone, folder not searchable", LinkFetch::kGone, false, std::nullopt, {kYes},
       {"save Analytical Engines", "remove link ADA of Ada to Engines"}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssociationPage();
    // Same name, ID and key as Ada, with a different type, so nothing but the kind of item can
    // make the command pass over it.
    const FakePtr distList = Item("Ada Lovelace", "DistListItem", "ADA", "K-ADA", "Contacts");
    // An item goes with kFound alone; the other two states carry Nothing, the same pairing
    // FetchedLinkOf keeps.
    services.fetched["ADA"] = {row.adaFetch,
                               row.adaFetch == LinkFetch::kFound
                                   ? Variant(ObjectPtr(row.adaOfAnotherKind ? distList : ada))
                                   : Variant::Nothing()};
    services.byKey.reset();
    // Turns the row's three cases into those of `byKey`: no value leaves it empty from the reset
    // above, false becomes Nothing and true becomes Ada.
    if (row.searchFinds) services.byKey = *row.searchFinds ? Variant(ObjectPtr(ada)) : Variant::Nothing();
    services.calls.clear();
    shown.prompts.clear();
    shown.buttons.clear();
    shown.answers = row.answers;
    ItemWindowClick click = Click();
    command.OpenItem(click);
    EXPECT_EQ(services.calls, row.calls);
    ASSERT_EQ(shown.prompts.size(), row.prompts);
    if (row.prompts == 1) {
      EXPECT_EQ(shown.prompts[0],
                "This Association is invalid. The Related {Association} no longer exists. Do you wish to delete it?");
      EXPECT_EQ(shown.buttons[0], 308);
    }
  }
}

TEST_F(OpenLinkTest, AnOtherSideThatNoLongerLinksBackIsOfferedARepair) {
  struct Row {
    const char* name;
    const char* adaLinks;
    std::deque<std::int32_t> answers;
    std::vector<std::string> calls;
    bool asked;
  };
  // The expected order of a repair: first the company and Ada are linked to each other with their
  // key fields, then the company is rebuilt and marked unchanged, then the association gets both
  // sides as links and again by ID, and is rebuilt last.
  const std::vector<std::string> repair = {
      "link Analytical Engines to Ada Lovelace", "keys of Analytical Engines to Ada Lovelace",
      "link Ada Lovelace to Analytical Engines", "keys of Ada Lovelace to Analytical Engines",
      "rebuild Analytical Engines",              "unchanged Analytical Engines",
      "link Analytical Engines to Ada to Engines", "link Ada Lovelace to Ada to Engines",
      "link id COMPANY to Ada to Engines",       "link id ADA to Ada to Engines",
      "rebuild Ada to Engines"};
  std::vector<std::string> yes = {"save Analytical Engines"};
  yes.insert(yes.end(), repair.begin(), repair.end());
  // After a repair Ada is shown, rebuilt and marked unchanged. The No row expects the same three
  // steps, so declining skips the repair but not the rebuild of the item being opened.
  for (const char* tail : {"display Ada Lovelace", "rebuild Ada Lovelace", "unchanged Ada Lovelace"}) yes.push_back(tail);
  // In the last row "k-co;" must match the company's key K-CO regardless of case. Then there is no
  // question and Ada is not rebuilt either.
  const std::vector<Row> rows = {
      {"Yes", "K-OTHER;", {kYes}, yes, true},
      {"No", "K-OTHER;", {kNo},
       {"save Analytical Engines", "display Ada Lovelace", "rebuild Ada Lovelace", "unchanged Ada Lovelace"}, true},
      {"still linking back, in another case", "k-co;", {},
       {"save Analytical Engines", "display Ada Lovelace", "unchanged Ada Lovelace"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssociationPage();
    // Has to follow AssociationPage, which makes a new Ada whose links hold the company's key.
    ada->With("qvLinks", Variant(row.adaLinks));
    services.calls.clear();
    shown.prompts.clear();
    shown.answers = row.answers;
    ItemWindowClick click = Click();
    command.OpenItem(click);
    EXPECT_EQ(services.calls, row.calls);
    // Comparing the whole list also rules out a second question.
    EXPECT_EQ(shown.prompts,
              row.asked ? std::vector<std::string>{"The Association for [{Ada Lovelace}] is invalid. Do you wish to "
                                                   "update this Association?"}
                        : std::vector<std::string>{});
  }
}

TEST_F(OpenLinkTest, OpenAssociationFindsOrOffersTheAssociationItem) {
  struct Row {
    const char* name;
    bool found;
    const char* findError;  // the client's refusal of the filter, if any
    std::deque<std::int32_t> answers;
    bool made;
    std::vector<std::string> calls;
    std::size_t prompts;
  };
  // Yes makes the association, and it is shown if one came back. The No row has an item ready to
  // be made, so its empty call list shows that the answer stopped the creation. A refusal because
  // the property is unknown counts as nothing found and leads to the same offer.
  const std::vector<Row> rows = {
      {"found", true, "", {}, false, {"display Ada to Engines"}, 0},
      {"missing, Yes", false, "", {kYes}, true,
       {"create association Analytical Engines + Ada Lovelace", "display New Association"}, 1},
      {"missing, No", false, "", {kNo}, true, {}, 1},
      {"Yes, nothing made", false, "", {kYes}, false, {"create association Analytical Engines + Ada Lovelace"}, 1},
      {"the property unknown to the store yet", false, "The property \"qvAssociatedSearchKey\" is unknown.", {kYes},
       true, {"create association Analytical Engines + Ada Lovelace", "display New Association"}, 1},
  };
  ada = Item("Ada Lovelace", "ContactItem", "ADA", "K-ADA", "Contacts");
  const FakePtr existing = Item("Ada to Engines", "ContactItem", "ASSOC", "K-AS", "Associations");
  const FakePtr made = Item("New Association", "ContactItem", "NEW", "K-NEW", "Associations");
  std::vector<std::string> filters;
  auto items = FakeObject::Make("Items");
  bool found = false;
  std::string findError;
  // The filter is noted before a refusal is raised, so a refused search still counts as one. The
  // lambda holds references to the locals, which lets each row change the outcome without
  // replacing the folder's items.
  items->WithGetter("Find", [&](Args& a) -> Variant {
    filters.push_back(a[0].Text());
    if (!findError.empty()) Raise(-2147352567, "Microsoft Outlook", findError);
    return found ? Variant(ObjectPtr(existing)) : Variant::Nothing();
  });
  folderObjects["Associations"]->With("Items", Variant(ObjectPtr(items)));
  // The folder of the associations is found by both aliases, that of the open company first and
  // that of the selected contact second.
  services.folders["Companies+Contacts"] = Variant(ObjectPtr(folderObjects["Associations"]));
  services.itemClasses["Ada Lovelace"] = Variant(ObjectPtr(plainClass));
  // The page is still Contacts from SetUp, so the selection is the contact itself and not an
  // association item.
  services.selected = Variant(ObjectPtr(ada));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    found = row.found;
    findError = row.findError;
    services.created = row.made ? Variant(ObjectPtr(made)) : Variant::Nothing();
    services.calls.clear();
    shown.prompts.clear();
    shown.buttons.clear();
    shown.answers = row.answers;
    // Cleared for each row, so the count of one below means one search per click.
    filters.clear();
    ItemWindowClick click = Click();
    EXPECT_TRUE(command.OpenAssociation(click).ends);
    EXPECT_EQ(services.calls, row.calls);
    // One search, naming both keys on both sides.
    ASSERT_EQ(filters.size(), 1u);
    // Company K-CO and Ada K-ADA may stand on either side of an association, so the filter must
    // hold each key under each field. Looking for the parts leaves open how they are joined.
    for (const char* side : {"[qvAssociatedSearchKey] = 'K-CO'", "[qvAssociatingSearchKey] = 'K-ADA'",
                             "[qvAssociatingSearchKey] = 'K-CO'", "[qvAssociatedSearchKey] = 'K-ADA'"}) {
      EXPECT_NE(filters[0].find(side), std::string::npos) << side;
    }
    ASSERT_EQ(shown.prompts.size(), row.prompts);
    if (row.prompts) {
      EXPECT_EQ(shown.prompts[0],
                "An Association for [Ada Lovelace] does not exist. Do you wish to create this Association?");
      EXPECT_EQ(shown.buttons[0], 292);
    }
  }
  // Any other refusal is the click's error.
  findError = "The operation failed.";
  ItemWindowClick click = Click();
  // Just the refusal about the unknown property is taken as an absent association. This text does
  // not say that, so the error passes out of the command instead of becoming an offer to create a
  // duplicate.
  EXPECT_THROW(command.OpenAssociation(click), AutomationError);
}

TEST_F(OpenLinkTest, OpenAssociationOnAPageOfAssociationsOrForAnUnsavedItem) {
  struct Row {
    const char* name;
    const char* page;
    const char* entryId;
    std::vector<std::string> calls;
  };
  // On a page of association items the selection already is the association, so it opens through
  // the view control without a search. For an unsaved item there is no call at all, not even a
  // save.
  const std::vector<Row> rows = {
      {"a page of association items", "Associations", "COMPANY", {"control ovcQVItems", "view control open"}},
      {"an unsaved item", "Contacts", "", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ShowPage(row.page);
    // Set in each row, because the company is shared and would otherwise keep the ID of the row
    // before.
    company->With("EntryID", Variant(row.entryId));
    services.calls.clear();
    ItemWindowClick click = Click();
    command.OpenAssociation(click);
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_TRUE(shown.prompts.empty());
  }
}

// FetchedLinkOf decides whether a link may be removed, since kGone makes OpenItem remove it. Any
// failure that leaves the item's existence open must therefore come out as kUnknown.
TEST(FetchedLinkTest, OnlyTheStoresOwnNoSuchItemMakesALinkGone) {
  struct Row {
    const char* name;
    bool item;
    std::optional<std::int32_t> error;
    LinkFetch state;
  };
  // Two errors mean gone: not found and deleted. An unreachable server, missing access, an
  // unreadable ID, a generic failure and even Nothing without an error stay unknown.
  const std::vector<Row> rows = {
      {"found", true, std::nullopt, LinkFetch::kFound},
      {"nothing and no error", false, std::nullopt, LinkFetch::kUnknown},
      {"not found", false, err::MAPI_E_NOT_FOUND, LinkFetch::kGone},
      {"deleted", false, err::MAPI_E_OBJECT_DELETED, LinkFetch::kGone},
      {"the store's server not reached", false, static_cast<std::int32_t>(0x80040115), LinkFetch::kUnknown},
      {"no access", false, err::MAPI_E_NO_ACCESS, LinkFetch::kUnknown},
      {"an id that cannot be read", false, err::MAPI_E_INVALID_ENTRYID, LinkFetch::kUnknown},
      {"a generic failure", false, err::E_FAIL, LinkFetch::kUnknown},
  };
  const Variant contact(ObjectPtr(FakeObject::Make("ContactItem")));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<AutomationError> failure;
    // Each error carries the same source and text, so the code alone can decide the state.
    if (row.error) failure = AutomationError(*row.error, "Microsoft Outlook", "The operation failed.");
    const FetchedLink fetched = FetchedLinkOf(row.item ? contact : Variant::Nothing(), failure);
    EXPECT_EQ(fetched.state, row.state);
    // The item is present exactly when the state is kFound, so a caller may rely on the state
    // before using the item.
    EXPECT_EQ(fetched.item.HoldsObject(), row.state == LinkFetch::kFound);
  }
}

}  // namespace
}  // namespace qv::commands
