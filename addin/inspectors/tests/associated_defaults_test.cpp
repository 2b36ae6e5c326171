// The alias of an opened item and the item it was opened from, over a
// running client: its default folders, item windows, saves and links.
#include "addin/inspectors/associated_defaults.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/error_report.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/inspector.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// Keeps the message boxes in a list instead of opening them, so a test can check both the wording
// and, through an empty list, that nothing was reported.
struct DefaultsBoxes : runtime::MessageBoxes {
  struct Shown {
    std::string prompt;
    std::int32_t buttons;
    std::string title;
  };
  std::vector<Shown> shown;
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    // The title comes in by reference: an empty one is filled in the caller's string as well, and
    // before the push, so the record holds the title as it would be shown.
    if (title.empty()) title = runtime::kProductTitle;
    shown.push_back({prompt, buttons, title});
    return 1;
  }
};

// The state of the opening as plain fields that a test sets before it calls SetAssociated. Left
// alone, it describes an opening with no active window, no folder view and no form control.
struct DefaultsOpening : OpeningWindowState {
  Variant window = Variant::Nothing();
  bool fromFolder = false;
  Variant control = Variant::Nothing();
  Variant ActiveInspector() override { return window; }
  bool ActivateFromFolder() override { return fromFolder; }
  Variant ActiveFormControl() override { return control; }
};

// Folder aliases by folder EntryID, as a loaded folder set gives them.
struct DefaultsAliases : runtime::FolderAliases, runtime::ItemFolderAliases {
  // Keyed by the folder's EntryID. A folder that a test has not entered here answers the empty
  // alias, so a test that leaves the map empty knows an alias it sees came from somewhere else.
  std::map<std::string, std::string> byFolder;
  bool fails = false;
  std::string GetAliasByFolder(const Variant& folder) override {
    // Raised before the lookup, so it fails whatever the map holds. The number 91 and the source
    // "ClientObject" come back in the prompt that the last test checks.
    if (fails) Raise(91, "ClientObject", "Object variable not set");
    auto it = byFolder.find(GetMember(folder, "EntryID").ToString());
    return it == byFolder.end() ? std::string() : it->second;
  }
  // An item has the alias of the folder it lies in, so one map answers for folders and for items,
  // and the failure switch covers both.
  std::string GetFolderAliasByItem(const Variant& item) override { return GetAliasByFolder(GetMember(item, "Parent")); }
};

struct DefaultsSystemAliases : SystemFolderAliasMap {
  // The key "E-mail" and its alias "Email" are spelled differently on purpose of the checks: an
  // expected "Email" can only be met by going through this map, not by passing the key on.
  std::map<std::string, std::string> map{{"E-mail", "Email"}, {"Users", "Users"}};
  std::string SystemFolderAlias(const std::string& key) override {
    auto it = map.find(key);
    if (it == map.end()) Raise(5, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
    return it->second;
  }
};

// The wrapper as the item wrappers are: its `Associated` assignment runs
// CommonAssociatedProperty and stores what that answers.
class DefaultsWrapper : public runtime::test::FakeWrapper {
 public:
  DefaultsWrapper(std::string type, AssociatedDefaults& defaults) : FakeWrapper(std::move(type)), defaults_(defaults) {}
  void SetAssociated(const Variant& value) override {
    // shared_from_this needs the wrapper to be owned by a shared_ptr already, which is why the
    // tests make it with make_shared; on a plain local object it would throw. The call may also
    // change AssociatedAlias on this same wrapper before the item is stored.
    Variant stored = defaults_.CommonAssociatedProperty(Variant(shared_from_this()), value);
    Args none;
    // The qualified call goes to the base class's version, which stores the answer without
    // starting this assignment over again.
    FakeObject::Let("Associated", none, stored);
  }
  void Set(std::string_view name, Args& args, const Variant& value) override {
    // Members are assigned by name without regard to case, so an assignment spelled "associated"
    // must take this path too; other names are stored as the base class does it.
    if (EqualsNoCase(name, "Associated")) return SetAssociated(value);
    FakeObject::Set(name, args, value);
  }

 private:
  AssociatedDefaults& defaults_;
};

class AssociatedDefaultsTest : public runtime::test::StoreFacesTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the client and the CDO session used below belong to it.
    // The user's store is then opened by the mailbox's EntryID in hexadecimal.
    StoreFacesTest::SetUp();
    objects.Application = Variant(client->App());
    userStore = CallMember(cdoSession, "GetInfoStore", {Variant(mapi::ToHex(store.mailbox->EntryId()))});
  }

  struct Stores : UserInfoStores {
    // Holds the fixture rather than the store itself: this object is built together with the
    // fixture, before SetUp has filled userStore, so the value has to be read at the time of the
    // call.
    AssociatedDefaultsTest* test;
    explicit Stores(AssociatedDefaultsTest* owner) : test(owner) {}
    Variant GetCurrentUserStore() override { return test->userStore; }
    Variant GetInfoStoreFromObject(const Variant& object) override {
      // Goes from the item to its folder and takes that folder's StoreID, so an item in the store
      // file is answered with another store than one in the mailbox.
      return CallMember(test->cdoSession, "GetInfoStore", {GetMember(GetMember(object, "Parent"), "StoreID")});
    }
  };

  Variant DefaultFolder(std::int32_t which) {
    return CallMember(Variant(client->Namespace()), "GetDefaultFolder", {Variant::Long(which)});
  }
  // A new item of the message class in the folder, saved when asked.
  Variant ItemIn(const Variant& folder, const std::string& messageClass, const std::string& subject, bool save) {
    Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
    LetMember(item, "Subject", Variant(subject));
    // Without this Save the item has an empty EntryID, which is how the tests tell a new item from
    // a stored one.
    if (save) CallMember(item, "Save");
    return item;
  }
  std::shared_ptr<DefaultsWrapper> Wrapper(const Variant& item, const std::string& alias = "",
                                           const std::string& type = "clsContactItem") {
    auto wrapper = std::make_shared<DefaultsWrapper>(type, defaults);
    // Gives the wrapper the members the defaults read and write in a known state: no associated
    // item and an empty associated alias, so a value found there later was put there by the call
    // under test.
    wrapper->With("Alias", Variant(alias)).With("AssociatedAlias", Variant(""));
    wrapper->With("Associated", Variant::Nothing()).With("GetClassItem", item);
    return wrapper;
  }
  // The item's window, shown and remembered as the active one.
  void ActiveWindowOf(const Variant& item) { opening.window = CallMember(item, "GetInspector"); }
  std::string StoredSubjectOf(const Variant& item) {
    // Reads from the message store and not from the open item, so a subject that was changed but
    // not saved does not show.
    return Stored(EntryOf(item))->GetString(mapi::tags::PR_SUBJECT);
  }
  static Variant AssociatedOf(const FakePtr& wrapper) { return wrapper->Value("Associated"); }
  static std::string EntryOf(const Variant& item) {
    // Answers the word "Nothing" when there is no object, which keeps it apart from the empty text
    // of an item that exists but has not been saved.
    return item.IsObject() && item.AsObject() ? GetMember(item, "EntryID").ToString() : "Nothing";
  }
  void Register(const Variant& wrapper, const Variant& item) {
    std::string key = EntryOf(item);
    // An unsaved item has no EntryID to serve as a key, so its search key takes the place. The
    // unsaved company contact below is registered this way and keeps that key after it has been
    // saved.
    if (key.empty()) key = fieldServices.SearchKey(item);
    inspectors.OpenWrappers().Add(wrapper, key);
  }

  Variant userStore = Variant::Nothing();
  DefaultsBoxes shown;
  DefaultsOpening opening;
  DefaultsAliases aliases;
  DefaultsSystemAliases systemAliases;
  Stores stores{this};
  InspectorSession inspectors;
  // Has to stay below the members it is built from, since members are initialised in the order of
  // their declaration. The aliases object is passed twice because it fills two roles, the alias of
  // a folder and the alias of an item.
  AssociatedDefaults defaults{
      {inspectors, fieldServices, objects, opening, aliases, aliases, systemAliases, stores, shown, tracer}};
};

TEST_F(AssociatedDefaultsTest, TheUsersOwnMailAndCalendarFoldersGiveTheAlias) {
  // A default folder of the user's store by number; 0 for the store file's Inbox.
  struct FolderCase {
    const char* what;
    std::int32_t folder;
    std::string messageClass;
    std::string alias;
    std::string expected;
  };
  // The folder alias map is empty here, so the aliases come from the kind of folder. Folder 6
  // gives "Email" by way of the system map, folders 10 and 16 give none, and an "E-Mail" already
  // on the wrapper is not replaced by "Email".
  const std::vector<FolderCase> cases = {
      {"Inbox", 6, "IPM.Note", "", "Email"},
      {"Outbox", 4, "IPM.Note", "", "Email"},
      {"Calendar", 9, "IPM.Appointment", "", "Appointments"},
      {"personal Contacts", 10, "IPM.Contact", "", ""},
      {"Drafts", 16, "IPM.Note", "", ""},
      {"the store file's Inbox", 0, "IPM.Note", "", ""},
      {"an alias already given", 6, "IPM.Note", "E-Mail", "E-Mail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Zero selects the Inbox of the store file. It is the same kind of folder as in the first row
    // but lies in another store, so the row shows that the kind alone does not earn the mail
    // alias.
    Variant folder = c.folder != 0
                         ? DefaultFolder(c.folder)
                         : Variant(client->WrapFolder(store.file->GetDefaultFolder(mapi::DefaultFolder::Inbox)));
    auto wrapper = Wrapper(ItemIn(folder, c.messageClass, "Quarterly figures", true), c.alias, "clsMailItem");
    defaults.SetItemClassDefaults(Variant(wrapper));
    EXPECT_EQ(wrapper->Value("Alias").ToString(), c.expected);
    EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "");
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(AssociatedDefaultsTest, TheAssociatedItemsFolderGivesTheAssociatedAlias) {
  Variant contacts = DefaultFolder(10);
  aliases.byFolder[EntryOf(contacts)] = "Contacts";
  Variant ann = ItemIn(contacts, "IPM.Contact", "Ann", true);
  // The task's own alias is already "Tasks" and must stay. The associated alias is found through
  // Ann's parent folder, whose EntryID leads to "Contacts" in the map.
  auto wrapper = Wrapper(ItemIn(DefaultFolder(13), "IPM.Task", "Call Ann", false), "Tasks", "clsTaskItem");
  wrapper->With("Associated", ann);
  defaults.SetItemClassDefaults(Variant(wrapper));
  EXPECT_EQ(wrapper->Value("Alias").ToString(), "Tasks");
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "Contacts");
}

TEST_F(AssociatedDefaultsTest, AMapWithoutTheMailAliasIsReportedAndEndsTheDefaults) {
  // With the key gone the map raises error 5. The associated contact set below would otherwise
  // give "Contacts", so an empty associated alias shows that the error ended the work before that
  // step.
  systemAliases.map.erase("E-mail");
  Variant contacts = DefaultFolder(10);
  aliases.byFolder[EntryOf(contacts)] = "Contacts";
  auto wrapper = Wrapper(ItemIn(DefaultFolder(6), "IPM.Note", "Hello", true), "", "clsMailItem");
  wrapper->With("Associated", ItemIn(contacts, "IPM.Contact", "Ann", true));
  defaults.SetItemClassDefaults(Variant(wrapper));
  ASSERT_EQ(shown.shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the prompt: routine, error source, number and a tab. The description after it is left open.
  EXPECT_EQ(shown.shown[0].prompt.rfind("SetItemClassDefaults - SystemFolderAliases\n5\t", 0), 0u)
      << shown.shown[0].prompt;
  EXPECT_EQ(wrapper->Value("Alias").ToString(), "");
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "") << "the associated alias is not reached";
}

TEST_F(AssociatedDefaultsTest, NothingHasNoDefaults) {
  defaults.SetItemClassDefaults(Variant::Nothing());
  EXPECT_TRUE(shown.shown.empty());
}

// Neither the journal entry nor the mail is a contact, so the active window's item is not taken
// even though it is saved. The answer is still True, which lets the opening go on; False is kept
// for a failed save.
TEST_F(AssociatedDefaultsTest, TwoItemsThatAreNoContactsAreLeftAlone) {
  Variant journal = ItemIn(DefaultFolder(11), "IPM.Activity", "Visit", true);
  ActiveWindowOf(journal);
  Variant mail = ItemIn(DefaultFolder(16), "IPM.Note", "", false);
  auto wrapper = Wrapper(mail, "", "clsMailItem");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_TRUE(AssociatedOf(wrapper).IsNothing());
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "");
}

TEST_F(AssociatedDefaultsTest, AnUnsavedContactInTheActiveWindowIsSavedAndBecomesTheAssociatedItem) {
  Variant contacts = DefaultFolder(10);
  aliases.byFolder[EntryOf(contacts)] = "Contacts";
  // Left unsaved, so its empty EntryID can turn into a filled one only if SetAssociated saves it.
  // Its wrapper is registered as open, unlike that of the unsaved mail in a later test, which is
  // not taken.
  Variant company = ItemIn(contacts, "IPM.Contact", "Acme", false);
  ActiveWindowOf(company);
  auto companyWrapper = Wrapper(company, "Contacts");
  Register(Variant(companyWrapper), company);

  auto wrapper = Wrapper(ItemIn(contacts, "IPM.Contact", "", false), "Contacts");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_FALSE(EntryOf(company).empty()) << "the company contact was saved first";
  EXPECT_EQ(AssociatedOf(wrapper).AsObject(), company.AsObject());
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "Contacts")
      << "the associated item's open wrapper gives the alias";
}

TEST_F(AssociatedDefaultsTest, AnOpeningItemWithPendingChangesThatCannotBeSavedStopsTheOpening) {
  struct RefusalCase {
    const char* what;
    std::string subject;
    outlook::SaveFault fault;
    std::string message;
  };
  // The wording depends on two things: whether the item has a subject to name, and whether the
  // fault is UnableToSave, which adds the hint about required fields. "Acme" with NoPermission
  // therefore gives "Unable to save this item Acme!" without the hint.
  const std::vector<RefusalCase> cases = {
      {"named, required fields", "Acme", outlook::SaveFault::UnableToSave,
       "Unable to save item Acme. Please check that all required fields have been filled in!"},
      {"named, other error", "Acme", outlook::SaveFault::NoPermission, "Unable to save this item Acme!"},
      {"unnamed, required fields", "", outlook::SaveFault::UnableToSave,
       "Unable to save this item. Please check that all required fields have been filled in!"},
      {"unnamed, other error", "", outlook::SaveFault::MessageChanged, "Unable to save this item!"},
  };
  Variant contacts = DefaultFolder(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shown.shown.clear();
    Variant company = ItemIn(contacts, "IPM.Contact", "Draft", true);
    // Changed after the item was stored, so there is something left to save. In the unnamed rows
    // this also empties the subject that the message would otherwise quote.
    LetMember(company, "Subject", Variant(c.subject));
    ActiveWindowOf(company);
    auto companyWrapper = Wrapper(company, "Contacts");
    // Two entries stand for the pending changes. The refused save must leave both in place, since
    // they still describe edits that have not reached the store.
    auto changes = Collection::Create();
    changes->Add(Variant(FakeObject::Make("clsFieldChanges")), std::string("Subject"));
    changes->Add(Variant(FakeObject::Make("clsFieldChanges")), std::string("CompanyName"));
    companyWrapper->With("FieldChanges", Variant(std::static_pointer_cast<Object>(changes)));
    Register(Variant(companyWrapper), company);
    // Injected only after ItemIn has stored the contact, so the fault meets the save made by
    // SetAssociated and not the one that prepares the row.
    client->InjectSaveFault(c.fault);

    auto wrapper = Wrapper(ItemIn(contacts, "IPM.Contact", "", false), "Contacts");
    EXPECT_FALSE(defaults.SetAssociated(Variant(wrapper)));
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].prompt, c.message);
    EXPECT_EQ(shown.shown[0].buttons, 48);
    EXPECT_EQ(shown.shown[0].title, "Quorvel");
    EXPECT_EQ(changes->Count(), 2) << "the pending changes stay";
    EXPECT_TRUE(AssociatedOf(wrapper).IsNothing());
    // Both the fault and the open wrapper outlive the loop body. The fault must be gone before the
    // next row stores its contact, and removing entry 1 leaves the collection empty for the next
    // registration.
    client->ClearSaveFaults();
    inspectors.OpenWrappers().Remove(Variant(1));
  }
}

TEST_F(AssociatedDefaultsTest, AnOpeningItemWithPendingChangesIsSavedBeforeItBecomesTheAssociatedItem) {
  Variant contacts = DefaultFolder(10);
  Variant company = ItemIn(contacts, "IPM.Contact", "Acme", true);
  // The store still holds "Acme" at this point. Finding "Acme Ltd" there afterwards proves that
  // the pending change was saved and not merely present on the open item.
  LetMember(company, "Subject", Variant("Acme Ltd"));
  ActiveWindowOf(company);
  auto companyWrapper = Wrapper(company, "Contacts");
  auto changes = Collection::Create();
  changes->Add(Variant(FakeObject::Make("clsFieldChanges")), std::string("Subject"));
  companyWrapper->With("FieldChanges", Variant(std::static_pointer_cast<Object>(changes)));
  Register(Variant(companyWrapper), company);

  auto wrapper = Wrapper(ItemIn(contacts, "IPM.Contact", "", false), "Contacts");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_EQ(StoredSubjectOf(company), "Acme Ltd");
  EXPECT_EQ(AssociatedOf(wrapper).AsObject(), company.AsObject());
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(AssociatedDefaultsTest, AnItemOpenedBySearchOrFromAFolderTakesAContactItLinksTo) {
  struct LinkCase {
    const char* what;
    std::string tag;
    bool fromFolder;
    bool linksAContact;
    std::string expected;
  };
  // The text after the equals sign does not decide the choice: a tag naming Companies still leads
  // to Bob, who lies in Contacts. With Acme as the sole link, the last row falls back to it.
  const std::vector<LinkCase> cases = {
      {"search control", "QV SEARCH=Contacts", false, true, "Bob"},
      {"search control, any case", "qv Search=Companies", false, true, "Bob"},
      {"from a folder view", "", true, true, "Bob"},
      {"no linked contact: the first link", "QV SEARCH=Contacts", false, false, "Acme"},
  };
  Variant contacts = DefaultFolder(10);
  aliases.byFolder[EntryOf(contacts)] = "Contacts";
  Variant companies = CallMember(GetMember(contacts, "Folders"), "Add", {Variant("Companies")});
  aliases.byFolder[EntryOf(companies)] = "Companies";
  Variant acme = ItemIn(companies, "IPM.Contact", "Acme", true);
  Variant bob = ItemIn(contacts, "IPM.Contact", "Bob", true);
  Variant ann = ItemIn(contacts, "IPM.Contact", "Ann", true);
  // Ann is a saved contact in the active window, yet no row expects her: in these openings the
  // task's links come before the active window.
  ActiveWindowOf(ann);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one opening state, so flag and control are set afresh each time. The folder
    // view row has no tag and keeps the control at Nothing, which makes the flag its only trigger.
    opening.fromFolder = c.fromFolder;
    opening.control = Variant::Nothing();
    if (!c.tag.empty()) {
      auto control = FakeObject::Make("CommandButton");
      control->With("Tag", Variant(c.tag));
      opening.control = Variant(control);
    }
    // Must stay unsaved, because a saved item takes nothing from its links, as the next test
    // shows.
    Variant task = ItemIn(DefaultFolder(13), "IPM.Task", "Call", false);
    Variant links = GetMember(task, "Links");
    // Acme is linked first on purpose. If the code simply took the first link, the rows that
    // expect Bob would get Acme.
    CallMember(links, "Add", {acme});
    if (c.linksAContact) CallMember(links, "Add", {bob});
    auto wrapper = Wrapper(task, "Tasks", "clsTaskItem");
    EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
    ASSERT_TRUE(AssociatedOf(wrapper).IsObject());
    EXPECT_EQ(GetMember(AssociatedOf(wrapper), "Subject").ToString(), c.expected);
  }
}

TEST_F(AssociatedDefaultsTest, ASavedItemTakesNoLinkedItem) {
  Variant contacts = DefaultFolder(10);
  Variant bob = ItemIn(contacts, "IPM.Contact", "Bob", true);
  opening.fromFolder = true;
  Variant task = ItemIn(DefaultFolder(13), "IPM.Task", "Call", false);
  CallMember(GetMember(task, "Links"), "Add", {bob});
  // This Save is what sets the case apart from the folder view row above, where the linked contact
  // was taken. No active window is set either, so nothing else could supply an associated item.
  CallMember(task, "Save");
  auto wrapper = Wrapper(task, "Tasks", "clsTaskItem");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_TRUE(AssociatedOf(wrapper).IsNothing());
}

TEST_F(AssociatedDefaultsTest, AWrapperWithoutItsItemTakesTheActiveWindowsItem) {
  Variant ann = ItemIn(DefaultFolder(10), "IPM.Contact", "Ann", true);
  ActiveWindowOf(ann);
  // Built by hand because the Wrapper helper would set GetClassItem, and the case needs a wrapper
  // that does not have its item yet.
  auto wrapper = std::make_shared<DefaultsWrapper>("clsPostItem", defaults);
  wrapper->With("Alias", Variant("")).With("AssociatedAlias", Variant("")).With("Associated", Variant::Nothing());
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_EQ(AssociatedOf(wrapper).AsObject(), ann.AsObject());
}

// One contact among the two items is enough for the mail to be taken. The Inbox has no entry in
// the folder alias map, so "Email" has to come from the system map's "E-mail".
TEST_F(AssociatedDefaultsTest, AMailOfTheInboxGivesTheMailAliasAsTheAssociatedAlias) {
  Variant mail = ItemIn(DefaultFolder(6), "IPM.Note", "Order", true);
  ActiveWindowOf(mail);
  auto wrapper = Wrapper(ItemIn(DefaultFolder(10), "IPM.Contact", "", false), "Contacts");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_EQ(AssociatedOf(wrapper).AsObject(), mail.AsObject());
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "Email");
}

TEST_F(AssociatedDefaultsTest, AnUnsavedItemInTheActiveWindowIsNoAssociatedItem) {
  // Has no EntryID and no registered wrapper. The new item is a contact, as in the Inbox case
  // above, so it is not the pairing of the two kinds that keeps the mail out.
  Variant mail = ItemIn(DefaultFolder(16), "IPM.Note", "Draft", false);
  ActiveWindowOf(mail);
  auto wrapper = Wrapper(ItemIn(DefaultFolder(10), "IPM.Contact", "", false), "Contacts");
  EXPECT_TRUE(defaults.SetAssociated(Variant(wrapper)));
  EXPECT_TRUE(AssociatedOf(wrapper).IsNothing());
}

TEST_F(AssociatedDefaultsTest, WhileLoggingTheNewItemIsDescribedInTheSystemErrorLog) {
  const auto logPath = env.ProgramFolder() / modQVL::kSystemErrorLog;
  Variant ann = ItemIn(DefaultFolder(10), "IPM.Contact", "Ann", true);
  ActiveWindowOf(ann);
  auto wrapper = Wrapper(ItemIn(DefaultFolder(10), "IPM.Contact", "", false), "Contacts");
  defaults.SetAssociated(Variant(wrapper));
  // Checked before logging is switched on, since the second call creates the file and the check
  // would then prove nothing.
  EXPECT_FALSE(std::filesystem::exists(logPath)) << "nothing while logging is off";

  tracer.LoggingOn = true;
  auto second = Wrapper(ItemIn(DefaultFolder(10), "IPM.Contact", "", false), "Contacts");
  defaults.SetAssociated(Variant(second));
  tracer.LoggingOn = false;
  const std::string log = env.Folder().Read("program/" + std::string(modQVL::kSystemErrorLog));
  // The new contact is unsaved, so both EntryID lines end right after the equals sign. The store
  // line has a value all the same, because the store is found through the item's folder.
  EXPECT_NE(log.find("\tmodQVL.SafeEntryID(oClass.GetClassItem) = \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\toClass.GetClassItem.EntryID             = \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\tItem Infostore                          = " + mapi::ToHex(store.mailbox->EntryId())),
            std::string::npos)
      << log;
}

TEST_F(AssociatedDefaultsTest, TheAssociatedAliasFollowsTheAssignedItem) {
  Variant contacts = DefaultFolder(10);
  aliases.byFolder[EntryOf(contacts)] = "Contacts";
  Variant ann = ItemIn(contacts, "IPM.Contact", "Ann", true);
  Variant open = ItemIn(contacts, "IPM.Contact", "Bob", true);
  // The item lies in Contacts but its open wrapper says "Companies". The two differ so that the
  // second row can tell which one was used: the wrapper's alias goes before the folder's.
  auto openWrapper = Wrapper(open, "Companies");
  Register(Variant(openWrapper), open);
  auto wrapper = Wrapper(ItemIn(DefaultFolder(13), "IPM.Task", "Call", false), "Tasks", "clsTaskItem");

  struct AssignCase {
    const char* what;
    Variant associated;
    std::string expected;
  };
  const std::vector<AssignCase> cases = {
      {"a stored item: its folder's alias", ann, "Contacts"},
      {"an item open in a wrapper: the wrapper's alias", open, "Companies"},
      {"Nothing", Variant::Nothing(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A value no row expects. It makes the Nothing row meaningful, where the old alias has to be
    // cleared and not just left alone.
    wrapper->With("AssociatedAlias", Variant("before"));
    Variant answer = defaults.CommonAssociatedProperty(Variant(wrapper), c.associated);
    EXPECT_EQ(answer.IsObject() ? answer.AsObject() : nullptr, c.associated.AsObject());
    EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), c.expected);
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(AssociatedDefaultsTest, AnAliasThatCannotBeReadIsReportedAndTheItemStillAnswered) {
  Variant ann = ItemIn(DefaultFolder(10), "IPM.Contact", "Ann", true);
  aliases.fails = true;
  auto wrapper = Wrapper(ItemIn(DefaultFolder(13), "IPM.Task", "Call", false), "Tasks", "clsTaskItem");
  // The wrapper stores whatever this call answers, so the item must come back even when its alias
  // cannot be read; otherwise a failed alias lookup would cost the wrapper its associated item.
  Variant answer = defaults.CommonAssociatedProperty(Variant(wrapper), ann);
  EXPECT_EQ(answer.AsObject(), ann.AsObject());
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_EQ(shown.shown[0].prompt.rfind("CommonAssociatedProperty - ClientObject\n91\t", 0), 0u)
      << shown.shown[0].prompt;
}

}  // namespace
}  // namespace qv::inspectors
