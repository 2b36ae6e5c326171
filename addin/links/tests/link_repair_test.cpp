// The repair of an item's links: stale Outlook links, keys of the link list
// no link accounts for, key fields whose item moved or is gone, on client
// items of a real store.
#include "addin/links/link_repair.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/links/client_link_repair.h"
#include "addin/links/link_properties.h"
#include "addin/links/primary_links.h"
#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/session.h"
#include "platform/windows/message_box.h"

namespace qv::links::test {
namespace {

// The folder model: the association tests' classes, the link folders as set.
struct RepairTestFolders : RepairFolders {
  explicit RepairTestFolders(FakeAssociationFolders& m) : model(m) {}
  FakeAssociationFolders& model;
  std::vector<std::string> linkAliases;
  Variant FolderClassByItem(const Variant& item) override { return model.FolderClassByItem(item); }
  // An alias resolves in two steps, first to the folder class and then to that class's Folder. An
  // alias without a class answers Nothing instead of failing.
  Variant FolderByAlias(const std::string& alias) override {
    const Variant cls = model.FolderClassByAlias(alias, "");
    return cls.HoldsObject() ? GetMember(cls, "Folder") : Variant::Nothing();
  }
  std::vector<std::string> LinkFolderAliases() override { return linkAliases; }
};

// The search: the folder's items walked for the key; a folder named in
// `unreachable` cannot be searched (its store is offline for the moment).
struct RepairTestSearch : RepairSearch {
  // The references are shared with the fixture, so the keys found here are the same keys the tests
  // read through their own identity.
  RepairTestSearch(runtime::ItemIdentity& i, FakeAssociationFolders& m) : identity(i), model(m) {}
  runtime::ItemIdentity& identity;
  FakeAssociationFolders& model;
  std::set<std::string> unreachable;
  std::vector<std::string> searched;
  // The two ways of not finding an item stay apart: a folder walked to its end without a match
  // answers Nothing, while an unreachable folder raises. The repair has to tell them apart,
  // because a key may be dropped in the first case but must be kept in the second.
  Variant FindBySearchKey(const std::string& key, const Variant& folder) override {
    const std::string alias = model.AliasOf(folder);
    // The alias is written down before the raise, so `searched` also lists folders whose search
    // failed. Its order is the order in which the repair asked.
    searched.push_back(alias);
    if (unreachable.count(alias)) Raise(-2147221219, "MAPI", "The store is not available");
    const Variant items = GetMember(folder, "Items");
    const std::int32_t count = GetMember(items, "Count").ToLong();
    // Outlook collections count from 1, so the last item is at Count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(i)});
      if (identity.SearchKey(item) == key) return item;
    }
    return Variant::Nothing();
  }
};

// One object serves both linking interfaces, which is why the fixture passes it twice to
// LinkRepair. Adding a link and rewriting the link fields go to the real collaborators, so the
// tests can inspect real results on the item. The two members the repair has no business calling
// report a test failure when they are reached.
struct RepairTestLinking : RepairLinkFields, inspectors::ItemLinking {
  RepairTestLinking(ContactLinking& l, LinkListRebuild& r) : linking(l), rebuild(r) {}
  ContactLinking& linking;
  LinkListRebuild& rebuild;
  int rewrites = 0;
  void AddLink(const Variant& target, const Variant& source) override { linking.AddLink(target, source); }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "the repair links no primaries"; }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the repair compares the links itself";
    return false;
  }
  void RewriteLinkFields(const Variant& item) override {
    // The rebuild reads the item as it is at this moment, so links added or removed before this
    // call are the ones it works from.
    ++rewrites;
    rebuild.UpdateQvLinks(item, true, false);
  }
};

// The box: answers as set and writes down each prompt with its buttons.
struct RepairTestBoxes : runtime::MessageBoxes {
  // Yes is the default, so a test that does not set an answer runs the path where the user agrees
  // to the save.
  std::int32_t answer = win::answer::Yes;
  std::vector<std::string> prompts;
  std::vector<std::int32_t> buttons;
  // The title comes by reference and is filled in when the caller left it empty. Prompts and
  // buttons are pushed together, so the same index in both lists belongs to one box.
  std::int32_t Show(const std::string& prompt, std::int32_t style, std::string& title) override {
    if (title.empty()) title = runtime::kProductTitle;
    prompts.push_back(prompt);
    buttons.push_back(style);
    return answer;
  }
};

// The fixture puts a real LinkRepair over the store of the association tests and replaces just its
// surroundings: folders, search, linking, status window and message box. A test usually builds a
// task, damages its stored list with Store, runs Repair and compares the request's out values with
// what the store holds.
class LinkRepairTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    // The base SetUp has to run first. The order of the aliases matters too, since a test expects
    // the folders to be searched as Contacts and then Companies.
    repairFolders.linkAliases = {"Contacts", "Companies"};
  }

  // A task in Tasks linked (Outlook links) to the items given, its stored
  // list written and saved.
  Variant LinkedTask(const std::vector<Variant>& linked) {
    const Variant task = NewTask(tasks, "Call");
    for (const Variant& item : linked) linking.AddLink(task, item);
    CallMember(task, "Save");
    return task;
  }
  // This replaces the whole list and saves at once, so that a later Stored call sees the damage
  // and a repair that saves nothing can be told from one that does. Other unsaved fields of the
  // item, such as a key field written just before, are saved along with it.
  void Store(const Variant& item, const std::string& list) {
    fields.WriteUserProperty(item, kLinkListField, Variant(list));
    CallMember(item, "Save");
  }
  std::string Key(const Variant& item) { return identity.SearchKey(item); }
  // The own key and the keys of the items, each followed by ";".
  std::string ListOf(const Variant& item, const std::vector<Variant>& linked) {
    // The result is compared as an exact string, so the order counts: own key first, then the
    // linked items as given. For own key K1 and items K2 and K3 it is "K1;K2;K3;", with the
    // closing separator.
    std::string list = Key(item) + ";";
    for (const Variant& other : linked) list += Key(other) + ";";
    return list;
  }
  // The item opened again by its EntryID.
  Variant Reopened(const Variant& item) { return lookup.GetItemFromID(runtime::StoredEntryID(item)); }
  // A field as the store holds it (not as the item object holds it).
  std::string Stored(const Variant& item, const std::string& field) {
    // Reading past the item object shows whether a change was really saved. Text, by contrast, is
    // used for the value the open item holds.
    return fields.MAPIFieldValue(item, field).Text();
  }
  bool Repair(RepairRequest& request) { return repair.RepairLinks(request); }
  // The request leaves showStatus at its default and itemWasRepaired empty. An empty
  // itemWasRepaired after the call means no save was attempted; true or false tells how an
  // attempted one ended.
  static RepairRequest Request(const Variant& itemClass, bool repairLinks, bool saveItem, bool silent) {
    RepairRequest request;
    request.itemClass = itemClass;
    request.repairLinks = repairLinks;
    request.saveItem = saveItem;
    request.silent = silent;
    return request;
  }
  // Both change marks start as True, so a test can see whether the repair cleared them. The empty
  // EventManager stands for a wrapper with no event running; a test that needs one overwrites the
  // value afterwards.
  runtime::test::FakePtr Wrapper(const Variant& item, const std::string& alias, const std::string& type) {
    auto wrapper = runtime::test::FakeWrapper::Make(type);
    wrapper->With("GetClassItem", item)
        .With("Alias", Variant(alias))
        .With("ItemChanged", Variant(true))
        .With("OpenEvent", Variant(true))
        .With("EventManager", Variant(""));
    return wrapper;
  }

  RepairTestFolders repairFolders{folderModel};
  RepairTestSearch search{identity, folderModel};
  RepairTestLinking repairLinking{linking, rebuild};
  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  RepairTestBoxes boxes;
  // Members are constructed in the order of their declaration, so the repair must stay below the
  // fakes it is given. Tests change those fakes after construction, for example the answer of the
  // box or the folder aliases, and the repair sees the new values.
  LinkRepair repair{{repairFolders, folderModel, search, repairLinking, repairLinking, fields, identity, entryIds,
                     prefix, status, translator, boxes, pump, tracer}};
};

// Three kinds of answer are told apart: an alias, an empty string for a key field that names no
// folder, and no value for a name that is not a key field. Letter case is ignored, and a singular
// is turned into the folder's alias: qvPrimaryCompanySearchKey gives Companies, while
// qvPrimaryAccountsSearchKey keeps Accounts. A wrong prefix, or EntryID in place of SearchKey,
// gives no value.
TEST_F(LinkRepairTest, KeyFieldsNameTheFolderTheirItemLivesIn) {
  // The parent's folder comes from the class and not from the field's name, so this value is what
  // the qvParentSearchKey row expects back.
  pairClass->With("ParentFolderAlias", Variant("Companies"));
  const Variant cls = Variant(ObjectPtr(pairClass));
  const struct {
    const char* name;
    std::optional<std::string> alias;
  } cases[] = {
      {"qvPrimaryCompanySearchKey", "Companies"},
      {"QVPRIMARYContactSEARCHKEY", "Contacts"},
      {"qvPrimaryAccountsSearchKey", "Accounts"},
      {"qvPrimarySearchKey", ""},
      {"qvParentSearchKey", "Companies"},
      {"qvAssociatingSearchKey", "Contacts"},
      {"qvassociatedsearchkey", "Companies"},
      {"qvPrimaryCompanyEntryID", std::nullopt},
      {"qvSearchKey", std::nullopt},
      {"xyPrimaryCompanySearchKey", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(repair.KeyFieldAlias(c.name, cls), c.alias) << c.name;
}

TEST_F(LinkRepairTest, ItemsWithoutStoredLinksOrOutOfReachAnswerWithoutChange) {
  // The item is added but not saved, so it has no stored state yet that a repair could work on.
  // The answer is still True, because nothing is wrong with it.
  const Variant fresh = CallMember(GetMember(tasks, "Items"), "Add", {Variant("IPM.Task")});
  const Variant mail = MakeFolder("Mail", outlook::olFolderInbox, "E-Mail");
  MakeClass("E-Mail", mail);
  const Variant filed = NewTask(mail, "Filed");
  Store(filed, "ABC;");
  // This folder gets no MakeClass call, unlike Mail above. The item has a list, so what stops the
  // repair is the lack of a folder class and not the lack of something to repair.
  const Variant loose = NewTask(MakeFolder("Loose", outlook::olFolderTasks, "Loose"), "No class");
  Store(loose, "ABC;");
  const Variant plain = NewTask(tasks, "Nothing stored");
  const struct {
    const char* what;
    Variant item;
    bool answer;
  } cases[] = {
      {"no item", Variant::Nothing(), false},
      {"a new item", fresh, true},
      {"an item of E-Mail", filed, false},
      {"an item without folder class", loose, false},
      {"no list and no links", plain, true},
  };
  for (const auto& c : cases) {
    RepairRequest request = Request(c.item, true, true, false);
    EXPECT_EQ(Repair(request), c.answer) << c.what;
    EXPECT_FALSE(request.itemWasRepaired.has_value()) << c.what;
  }
  // These early answers come before any visible work: no question, no status window and no folder
  // search, although repairing and saving were both requested and the call was not silent.
  EXPECT_TRUE(boxes.prompts.empty());
  EXPECT_TRUE(status.calls.empty());
  EXPECT_TRUE(search.searched.empty());
}

// A check changes nothing. It answers False when the list names keys no
// link accounts for and a link cannot serve (its item no longer opens), or
// when there is no list to check the links against.
TEST_F(LinkRepairTest, ACheckAnswersWhetherTheLinksAreSound) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const struct {
    const char* what;
    std::string list;  // after the own key
    bool deadLink;     // a third link whose item was deleted
    bool answer;
  } cases[] = {
      {"the list is the links", "ANN;BOB;", false, true},
      {"in another order", "BOB;ANN;", false, true},
      {"a key listed twice", "ANN;ANN;BOB;", false, true},
      {"a key no link accounts for, every link serves", "ANN;BOB;EXTRA;", false, true},
      {"the list is the working links, one link dead", "ANN;BOB;", true, true},
      {"a key no link accounts for, one link dead", "ANN;BOB;EXTRA;", true, false},
      {"no list at all", "", false, false},
  };
  for (const auto& c : cases) {
    std::vector<Variant> linked = {ann, bob};
    // The third item is linked while it still exists and deleted after the task was saved. That
    // leaves a link entry in the task whose item no longer opens.
    if (c.deadLink) linked.push_back(NewContact(contacts, "Gone Away"));
    const Variant task = LinkedTask(linked);
    if (c.deadLink) CallMember(linked.back(), "Delete");
    std::string list;
    if (!c.list.empty()) {
      list = Key(task) + ";" + c.list;
      // Real keys are known only at run time, so the table writes names and this loop puts the
      // keys in their place. The inner search repeats until the name is gone, which handles
      // duplicates: "ANN;ANN;BOB;" becomes Ann's key twice and then Bob's.
      for (auto [name, key] : {std::pair<std::string, std::string>{"ANN", Key(ann)}, {"BOB", Key(bob)}}) {
        for (std::size_t at = list.find(name); at != std::string::npos; at = list.find(name)) {
          list.replace(at, name.size(), key);
        }
      }
    }
    Store(task, list);
    // saveItem is True here on purpose: with repairLinks False the item must stay untouched even
    // so. The checks below read the reopened item and the stored list, not the object in hand.
    RepairRequest request = Request(task, false, true, false);
    EXPECT_EQ(Repair(request), c.answer) << c.what;
    EXPECT_EQ(OutlookLinks(Reopened(task)), c.deadLink ? 3 : 2) << c.what;
    EXPECT_EQ(Stored(task, kLinkListField), list) << c.what;
    EXPECT_FALSE(request.itemWasRepaired.has_value()) << c.what;
  }
  EXPECT_TRUE(search.searched.empty());
  EXPECT_TRUE(boxes.prompts.empty());
}

// The list holds the keys of the working links: a link whose item no longer
// opens does not make the links unsound, and it stays.
TEST_F(LinkRepairTest, ADeadLinkWhoseKeyIsNotListedStays) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant gone = NewContact(contacts, "Gone Away");
  const Variant task = LinkedTask({ann, gone});
  // The list names Ann alone while the task has two links. Every listed key is thus accounted for
  // by a working link, and the repair has no reason to act, even though it is allowed to.
  Store(task, ListOf(task, {ann}));
  CallMember(gone, "Delete");

  RepairRequest request = Request(task, true, true, false);
  EXPECT_TRUE(Repair(request));
  EXPECT_EQ(OutlookLinks(Reopened(task)), 2);
  EXPECT_FALSE(request.itemWasRepaired.has_value());
}

// Stale keys of the link list are looked up in the link folders: an item
// that moved is linked again, an item that is gone leaves a question.
TEST_F(LinkRepairTest, ListedKeysAreFoundAgainWhereverTheLinkFoldersHoldThem) {
  const struct {
    const char* what;
    bool moved;  // to Companies; else deleted
  } cases[] = {
      {"moved to another folder", true},
      {"deleted", false},
  };
  for (const auto& c : cases) {
    search.searched.clear();
    boxes.prompts.clear();
    const Variant ann = NewContact(contacts, "Ann Lee");
    // The key is read while the item is still in place. It is needed later for the comparison,
    // because the item found in the other folder must carry this same key.
    const std::string annKey = Key(ann);
    const Variant task = LinkedTask({});
    Store(task, Key(task) + ";" + annKey + ";");
    if (c.moved) {
      CallMember(ann, "Move", {companies});
    } else {
      CallMember(ann, "Delete");
    }
    boxes.answer = win::answer::Yes;

    RepairRequest request = Request(task, true, false, false);
    EXPECT_TRUE(Repair(request)) << c.what;

    // Both folders are searched in either case. The moved item is no longer in Contacts, so the
    // search goes on to Companies; the deleted one is in neither.
    EXPECT_EQ(search.searched, (std::vector<std::string>{"Contacts", "Companies"})) << c.what;
    if (c.moved) {
      EXPECT_TRUE(boxes.prompts.empty()) << c.what;
      EXPECT_EQ(OutlookLinks(task), 1) << c.what;
      EXPECT_EQ(Key(GetLinkItemByIndex(task, 1)), annKey) << c.what;
      EXPECT_FALSE(request.itemWasRepaired.has_value()) << c.what << ": the caller did not ask for a save";
    } else {
      ASSERT_EQ(boxes.prompts.size(), 1u) << c.what;
      EXPECT_EQ(boxes.prompts[0], kRepairQuestion);
      EXPECT_EQ(boxes.buttons[0], kRepairQuestionButtons);
      // The caller passed saveItem as False, yet the agreed save took place, and the repair
      // reports it by turning saveItem to True. In the moved case nothing was left unrepaired, so
      // the new link stays on the open item for the caller to save.
      EXPECT_EQ(request.itemWasRepaired, std::optional<bool>(true)) << c.what;
      EXPECT_TRUE(request.saveItem) << c.what;
      EXPECT_EQ(Stored(task, kLinkListField), Key(task) + ";") << c.what << ": the gone key left the list";
    }
  }
}

// A key field whose item is gone is emptied; one whose folder cannot be
// searched for the moment keeps its key, and the item is left as it was.
TEST_F(LinkRepairTest, AKeyFieldIsEmptiedOnlyWhenItsItemIsKnownToBeGone) {
  const struct {
    const char* what;
    bool companyDeleted;
    bool offline;
    bool answer;
    bool emptied;
    bool asked;
  } cases[] = {
      {"the company is there", false, false, true, false, false},
      {"the company is gone", true, false, true, true, true},
      {"the store is offline", false, true, false, false, false},
      {"gone, but the store is offline", true, true, false, false, false},
  };
  // The four rows combine two conditions. Being offline decides first: whether or not the company
  // was deleted, the search cannot tell, so the repair answers False and keeps the key. Only a
  // search that ran and found nothing empties the field.
  for (const auto& c : cases) {
    boxes.prompts.clear();
    search.unreachable.clear();
    const Variant acme = NewContact(companies, "", "Acme");
    const std::string acmeKey = Key(acme);
    const Variant task = LinkedTask({});
    fields.WriteUserProperty(task, "qvPrimaryCompanySearchKey", Variant(acmeKey));
    // This one save stores both the list and the key field written above, so the later comparisons
    // start from a known stored state.
    Store(task, Key(task) + ";" + acmeKey + ";");
    if (c.companyDeleted) CallMember(acme, "Delete");
    if (c.offline) search.unreachable.insert("Companies");

    RepairRequest request = Request(task, true, false, false);
    EXPECT_EQ(Repair(request), c.answer) << c.what;

    // The open item and the store are compared separately, here and two lines below. A field
    // emptied in memory but not saved, or the other way round, would fail one of the two.
    EXPECT_EQ(Text(task, "qvPrimaryCompanySearchKey"), c.emptied ? "" : acmeKey) << c.what;
    EXPECT_EQ(boxes.prompts.size(), c.asked ? 1u : 0u) << c.what;
    EXPECT_EQ(Stored(task, "qvPrimaryCompanySearchKey"), c.emptied ? "" : acmeKey) << c.what;
    if (c.offline) {
      EXPECT_EQ(Stored(task, kLinkListField), Key(task) + ";" + acmeKey + ";") << c.what << ": the list is kept";
      EXPECT_FALSE(request.itemWasRepaired.has_value()) << c.what << ": nothing saved";
    }
    // A company found is linked again.
    EXPECT_EQ(OutlookLinks(task), !c.companyDeleted && !c.offline ? 1 : 0) << c.what;
  }
}

// Whatever is left unrepaired is saved only when the user agrees; a silent
// call saves without asking.
TEST_F(LinkRepairTest, TheUserIsAskedBeforeAnUnrepairedItemIsSaved) {
  const struct {
    const char* what;
    bool silent;
    std::int32_t answer;
    bool nothingSearchable;
    bool saved;
  } cases[] = {
      {"yes", false, win::answer::Yes, false, true},
      {"no", false, 7, false, false},
      {"silent", true, 7, false, true},
      {"nothing searchable, yes", false, win::answer::Yes, true, true},
      {"nothing searchable, no", false, 7, true, false},
      {"nothing searchable, silent", true, 7, true, true},
  };
  // MISSINGKEY belongs to no item, so something is always left over and the save has to be
  // decided. Refusing is not a failure: Repair still answers True, but saveItem stays False,
  // itemWasRepaired stays empty and the stored list keeps the key.
  for (const auto& c : cases) {
    boxes.prompts.clear();
    boxes.answer = c.answer;
    // With no aliases there is nothing to search, yet the question is asked in the same way. With
    // Contacts alone exactly one search is expected.
    repairFolders.linkAliases = c.nothingSearchable ? std::vector<std::string>{} : std::vector<std::string>{"Contacts"};
    const Variant task = LinkedTask({});
    const std::string stored = Key(task) + ";MISSINGKEY;";
    Store(task, stored);
    search.searched.clear();

    RepairRequest request = Request(task, true, false, c.silent);
    EXPECT_TRUE(Repair(request)) << c.what;

    EXPECT_EQ(boxes.prompts.size(), c.silent ? 0u : 1u) << c.what;
    EXPECT_EQ(search.searched.size(), c.nothingSearchable ? 0u : 1u) << c.what;
    EXPECT_EQ(request.saveItem, c.saved) << c.what;
    EXPECT_EQ(request.itemWasRepaired, c.saved ? std::optional<bool>(true) : std::nullopt) << c.what;
    EXPECT_EQ(Stored(task, kLinkListField), c.saved ? Key(task) + ";" : stored) << c.what;
  }
}

TEST_F(LinkRepairTest, ASaveThatFailsAnswersFalse) {
  for (outlook::SaveFault fault : {outlook::SaveFault::MessageChanged, outlook::SaveFault::MovedOrDeleted,
                                   outlook::SaveFault::NoPermission}) {
    const Variant task = LinkedTask({});
    Store(task, Key(task) + ";MISSINGKEY;");
    // The fault is set after the preparing saves; set earlier, it would hit Store instead of the
    // repair's own save.
    client->InjectSaveFault(fault);

    RepairRequest request = Request(task, true, true, true);
    EXPECT_FALSE(Repair(request)) << static_cast<int>(fault);
    // False here differs from an empty value: the save was attempted and failed. The caller can
    // thus tell a failed repair from one that never reached the save.
    EXPECT_EQ(request.itemWasRepaired, std::optional<bool>(false)) << static_cast<int>(fault);
    EXPECT_EQ(fields.MAPIFieldValue(task, kLinkListField).Text(), Key(task) + ";MISSINGKEY;")
        << static_cast<int>(fault) << ": the stored item is as it was";
  }
}

// No list, but Outlook links: the list is made again from the links'
// items, each looked up by its key.
TEST_F(LinkRepairTest, AMissingListIsMadeAgainFromTheLinks) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const Variant task = LinkedTask({ann, bob});
  Store(task, "");

  // The check runs first because it leaves the item unchanged, so the repair after it meets the
  // same missing list.
  RepairRequest check = Request(task, false, true, false);
  EXPECT_FALSE(Repair(check));

  RepairRequest request = Request(task, true, true, false);
  EXPECT_TRUE(Repair(request));
  EXPECT_EQ(request.itemWasRepaired, std::optional<bool>(true));
  EXPECT_EQ(Stored(task, kLinkListField), ListOf(task, {ann, bob}));
  EXPECT_EQ(OutlookLinks(Reopened(task)), 2);
  // The links' items supply all the keys, so nothing is left unrepaired and no question is needed,
  // although the call is not silent.
  EXPECT_TRUE(boxes.prompts.empty());
}

// The status window shows the repair under the folder's alias and goes
// when the call loaded it; one another caller loaded stays.
TEST_F(LinkRepairTest, TheStatusWindowIsShownWhileRepairingAndUnloadedOnlyWhenLoadedHere) {
  for (bool loadedBefore : {false, true}) {
    status.calls.clear();
    status.loaded = loadedBefore;
    const Variant task = LinkedTask({});
    Store(task, Key(task) + ";MISSINGKEY;");
    RepairRequest request = Request(task, true, false, true);
    EXPECT_TRUE(Repair(request));
    // The size is asserted first, since the lines below index into the calls. Caption and text
    // must be set before the window is shown.
    ASSERT_GE(status.calls.size(), 3u);
    EXPECT_EQ(status.calls[0], "caption Tasks");
    EXPECT_EQ(status.calls[1], std::string("line ") + kRepairStatusText);
    EXPECT_EQ(status.calls[2], "show");
    // One comparison covers both passes: the last call must be the unload when the window was not
    // loaded before, and must be something else when it was.
    EXPECT_EQ(status.calls.back() == "unload", !loadedBefore) << loadedBefore;
  }
  status.calls.clear();
  const Variant quiet = LinkedTask({});
  Store(quiet, Key(quiet) + ";MISSINGKEY;");
  RepairRequest request = Request(quiet, true, false, true);
  request.showStatus = false;
  EXPECT_TRUE(Repair(request));
  EXPECT_TRUE(status.calls.empty());
}

// A contact opened in a window keeps no link into another store; any other
// wrapper's item keeps it.
TEST_F(LinkRepairTest, ALinkIntoAnotherStoreIsRemovedFromAContactInAWindow) {
  const Variant ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
  const Variant file = CallMember(GetMember(ns, "Folders"), "Item", {Variant("Personal Folders")});
  const Variant elsewhere = CallMember(GetMember(file, "Folders"), "Add", {Variant("Elsewhere"), Variant::Long(outlook::olFolderContacts)});
  // The folder model looks folders up by EntryID, so the folder in the other store has to be
  // entered here to have an alias.
  folderModel.aliasById[runtime::StoredEntryID(elsewhere)] = "Elsewhere";
  const Variant far = NewContact(elsewhere, "Far Away");
  const Variant ann = NewContact(contacts, "Ann Lee");
  const struct {
    const char* what;
    const char* messageClass;
    const char* alias;
    bool checked;
    std::int32_t linksAfter;
  } cases[] = {
      {"a contact", "IPM.Contact", "Contacts", false, 1},
      {"a task", "IPM.Task", "Tasks", true, 2},
  };
  for (const auto& c : cases) {
    const Variant item = std::string(c.messageClass) == "IPM.Task" ? NewTask(tasks, "Call") : NewContact(contacts, "Zed");
    // The links go straight into Outlook's collection instead of through AddLink, so both are
    // there before the repair, whatever rules AddLink applies.
    CallMember(GetMember(item, "Links"), "Add", {ann});
    CallMember(GetMember(item, "Links"), "Add", {far});
    Store(item, Key(item) + ";" + Key(ann) + ";" + Key(far) + ";MISSINGKEY;");
    auto wrapper = Wrapper(item, c.alias, "clsItem");
    // The list names a key without a link in both rows. For the task that alone is no fault, since
    // both links serve, and the check answers True. For the contact the link into the other store
    // cannot stay, so the check answers False, and the repair then leaves one link of two.
    RepairRequest check = Request(Variant(ObjectPtr(wrapper)), false, true, true);
    EXPECT_EQ(Repair(check), c.checked) << c.what;
    RepairRequest request = Request(Variant(ObjectPtr(wrapper)), true, true, true);
    EXPECT_TRUE(Repair(request)) << c.what;
    EXPECT_EQ(OutlookLinks(Reopened(item)), c.linksAfter) << c.what;
    EXPECT_EQ(wrapper->Value("EventManager").ToString(), "") << c.what;
    EXPECT_FALSE(wrapper->Value("ItemChanged").ToBool()) << c.what;
    EXPECT_FALSE(wrapper->Value("OpenEvent").ToBool()) << c.what;
  }
}

TEST_F(LinkRepairTest, AWrapperBeingWrittenKeepsItsChangeMarks) {
  const Variant task = LinkedTask({});
  Store(task, Key(task) + ";MISSINGKEY;");
  auto wrapper = Wrapper(task, "Tasks", "clsTaskItem");
  // This replaces the empty value set by Wrapper. While a write is under way the marks have to
  // survive the repair; with no event running, as in the test above, they are cleared.
  wrapper->With("EventManager", Variant("Write"));
  RepairRequest request = Request(Variant(ObjectPtr(wrapper)), true, false, true);
  EXPECT_TRUE(Repair(request));
  EXPECT_TRUE(wrapper->Value("ItemChanged").ToBool());
  EXPECT_TRUE(wrapper->Value("OpenEvent").ToBool());
}

// Item identity by object, as a test names it.
struct RepairKeyedIdentity : runtime::ItemIdentity {
  // The map holds bare pointers and keeps no object alive, so the objects must be held elsewhere
  // while it is used. An object without an entry answers an empty key.
  std::map<const Object*, std::string> keys;
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override {
    if (!item.HoldsObject()) return {};
    const auto it = keys.find(item.AsObject().get());
    return it == keys.end() ? std::string() : it->second;
  }
};

// Marked links go from the last to the first mark's position, counted from
// the removals actually made: a removal that fails does not shift the next
// one onto a link that serves.
TEST_F(LinkRepairTest, ARemovalThatFailsMovesNoOtherLinksTurn) {
  RepairKeyedIdentity keyed;
  auto item = runtime::test::FakeObject::Make("TaskItem");
  // This builds a working link: its item opens and has a key. The link holds the item, which keeps
  // the pointer used in the map valid after the lambda returns.
  auto live = [&](const std::string& key) {
    auto linked = runtime::test::FakeObject::Make("ContactItem");
    keyed.keys[linked.get()] = key;
    auto link = runtime::test::FakeObject::Make("Link");
    link->With("Item", Variant(ObjectPtr(linked)));
    return link;
  };
  // Positions 1 and 3 hold dead links, positions 2 and 4 working ones. A wrong count therefore
  // lands on a working link and shows up in the result.
  std::vector<runtime::test::FakePtr> entries = {runtime::test::FakeObject::Make("Link"), live("KEYA"),
                                                 runtime::test::FakeObject::Make("Link"), live("KEYB")};
  entries[0]->With("Item", Variant::Nothing());
  entries[2]->With("Item", Variant::Nothing());
  std::vector<std::int32_t> removals;
  auto links = runtime::test::FakeObject::Make("Links");
  // The getters read `entries` by reference, so the count and the positions change as soon as a
  // removal succeeds, as in a live collection. Positions are counted from 1 and the vector from 0,
  // hence the subtraction.
  links->WithGetter("Count", [&](Args&) { return Variant::Long(static_cast<std::int32_t>(entries.size())); })
      .WithGetter("Item", [&](Args& a) { return Variant(ObjectPtr(entries.at(a.at(0).ToLong() - 1))); })
      .WithGetter("Remove", [&](Args& a) {
        const std::int32_t at = a.at(0).ToLong();
        // The attempt is noted before the raise, so the failed first removal appears in the list
        // as well.
        removals.push_back(at);
        if (removals.size() == 1) Raise(-2147467259, "Links", "The link could not be removed");
        entries.erase(entries.begin() + (at - 1));
        return Variant();
      });
  auto properties = runtime::test::FakeObject::Make("UserProperties");
  properties->With("Count", Variant::Long(0));
  // The list needs MISSING: dead links alone do not make the links unsound, so without a key that
  // no link accounts for, the repair would never get to the removals.
  item->With("EntryID", Variant("00AB"))
      .With("MessageClass", Variant("IPM.Task"))
      .With("Links", Variant(ObjectPtr(links)))
      .With("UserProperties", Variant(ObjectPtr(properties)))
      .With(kLinkListField, Variant("OWN;KEYA;KEYB;MISSING;"));
  keyed.keys[item.get()] = "OWN";
  auto wrapper = Wrapper(Variant(ObjectPtr(item)), "Tasks", "clsTaskItem");
  repairFolders.linkAliases = {};
  // A second repair is built because the fake objects have no store behind them to read a key
  // from. It differs from the fixture's one in the identity alone.
  LinkRepair keyedRepair{{repairFolders, folderModel, search, repairLinking, repairLinking, fields, keyed, entryIds,
                          prefix, status, translator, boxes, pump, tracer}};

  RepairRequest request = Request(Variant(ObjectPtr(wrapper)), true, false, true);
  keyedRepair.RepairLinks(request);

  // The removal at 1 fails, so no link has moved up and the second mark is still at 3. Had the
  // failed attempt been counted, the next removal would go to 3 - 1 = 2 and take away KEYA. One
  // dead link remains, which makes three entries.
  EXPECT_EQ(removals, (std::vector<std::int32_t>{1, 3}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(keyed.SearchKey(GetMember(entries[1], "Item")), "KEYA");
  EXPECT_EQ(keyed.SearchKey(GetMember(entries[2], "Item")), "KEYB");
}

// ClientObject's arguments: defaults for what is missing, the by-reference
// ones written back.
TEST_F(LinkRepairTest, TheClientArgumentsMakeTheRequestAndTakeTheAnswersBack) {
  // The arguments go by position: item, repairLinks, showStatus, saveItem, itemWasRepaired,
  // silent. The missing second one takes its default of True, and the empty fifth one is there to
  // receive an answer.
  Args args = {Variant("item"), Variant::Missing(), Variant(false), Variant(false), Variant(), Variant(true)};
  const RepairRequest request = RepairRequestFrom(args);
  EXPECT_TRUE(request.repairLinks);
  EXPECT_FALSE(request.showStatus);
  EXPECT_FALSE(request.saveItem);
  EXPECT_TRUE(request.silent);
  const RepairRequest defaults = RepairRequestFrom(Args{Variant("item")});
  EXPECT_TRUE(defaults.repairLinks && defaults.showStatus && defaults.saveItem && !defaults.silent);

  RepairRequest answered = request;
  answered.saveItem = true;
  answered.itemWasRepaired = false;
  WriteBackRepairRequest(args, answered);
  EXPECT_TRUE(args[1].IsMissing()) << "a missing argument stays missing";
  EXPECT_TRUE(args[3].ToBool());
  EXPECT_FALSE(args[4].ToBool());
  // The argument went in empty, so the type is checked as well: an empty value would also read as
  // False in the line above.
  EXPECT_EQ(args[4].Type(), Variant(false).Type());

  ClientLinkRepair members(repair);
  HandMembers(members);
  const Variant task = LinkedTask({});
  Store(task, Key(task) + ";MISSINGKEY;");
  // The same repair is now called by name through the global object, as a client would call it,
  // after HandMembers has made the members available there. The stored list proves that the
  // arguments arrived in the right places.
  EXPECT_TRUE(CallMember(Variant(ObjectPtr(global)), "RepairLinks",
                         {task, Variant(true), Variant(false), Variant(true), Variant(), Variant(true)})
                  .ToBool());
  EXPECT_EQ(Stored(task, kLinkListField), Key(task) + ";");
}

}  // namespace
}  // namespace qv::links::test
