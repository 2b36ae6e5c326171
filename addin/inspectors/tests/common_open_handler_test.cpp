// The shared open steps of the item wrappers, on the client's own items and
// windows, with the folder model, the stores, the links and the button
// wrapper as fakes.
#include "addin/inspectors/common_open_handler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

struct OpenTestBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Plays two of the handler's parts at once, the folder rights and the folder classes. A folder
// that is not in canCreate has no right to create items.
struct OpenTestFolders : OpenFolderModel, FolderClassesByAlias {
  std::map<std::string, Variant> classes;  // "alias|second"
  std::map<const Object*, bool> canCreate;
  bool rightsRaise = false;
  // The key joins both aliases: "Contacts|" is the class of one folder and "Contacts|Contacts"
  // that of a pair. An unknown key gives Nothing, not an error.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    auto it = classes.find(alias + "|" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
  bool MessageCanCreate(const Variant& folder) override {
    // Raised before the lookup, so the handler sees an error and not a plain no.
    if (rightsRaise) Raise(err::MAPI_E_NOT_FOUND, "ClientObject", "The rights cannot be read.");
    auto it = canCreate.find(folder.AsObject().get());
    return it != canCreate.end() && it->second;
  }
};

struct OpenTestStores : OpenStoreTests {
  bool publicStore = false;
  bool pst = false;
  bool IsPublicStore(const Variant&) override { return publicStore; }
  bool IsPSTstore(const Variant&) override { return pst; }
};

// Stands in for both link interfaces of the handler and notes the calls in place of linking
// anything. The two calls that the open must not make fail the test.
struct OpenTestLinks : OpenLinks, ItemLinking {
  struct Associating {
    Variant folderClass, associated, item;
    bool writeIfEmpty, checkEntryId, overWrite;
  };
  std::vector<Variant> repaired;
  std::vector<Associating> associating;
  std::vector<std::pair<Variant, Variant>> added;
  std::vector<bool> openEventWhileAdding;
  void RepairLinks(const Variant& wrapper) override { repaired.push_back(wrapper); }
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override {
    associating.push_back({folderClass, associated, item, writeIfEmpty, checkEntryId, overWrite});
  }
  void AddLink(const Variant& target, const Variant& from) override {
    added.emplace_back(target, from);
    // Read during the call, because the handler lowers OpenEvent again afterwards and a later look
    // would miss it.
    openEventWhileAdding.push_back(GetMember(target, "OpenEvent").ToBool());
  }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "no primary links at the open"; }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the open asks no link";
    return false;
  }
};

struct OpenTestSettings : OpenSettings {
  bool cdoWrite = false;
  bool UsingCDOItemWrite() override { return cdoWrite; }
  // "Users" is the one name that differs from its alias, "Staff"; a wrapper whose AssociatedAlias
  // is "Staff" thus counts as opened from a user entry.
  std::string SystemFolderAlias(const std::string& name) override { return name == "Users" ? "Staff" : name; }
};

struct OpenTestButtons : ItemButtonWrappers {
  std::vector<FakePtr> made;
  // The three members exist from the start with blank values, so the tests can read what the
  // handler wrote into them.
  Variant NewButtonWrapper() override {
    auto button = FakeWrapper::Make("clsCommandBarButton");
    button->With("SetObject", Variant::Nothing()).With("ParentItemClass", Variant::Nothing()).With("ItemID", Variant(""));
    made.push_back(button);
    return Variant(ObjectPtr(button));
  }
  // Ids come in the order of creation. Valid once the handler has put a control into each
  // SetObject, as the Id is read from there.
  std::vector<std::int32_t> WrappedIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& b : made) ids.push_back(GetMember(b->Value("SetObject"), "Id").ToLong());
    return ids;
  }
};

// User properties read and written on the client's items themselves.
struct OpenTestFields : ItemUserFields {
  static Variant Find(const Variant& item, const std::string& name) {
    return CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
  }
  // A missing property can come back as an object variant holding null, which is why IsObject
  // alone does not settle it.
  bool HasUserProperty(const Variant& item, const std::string& name) override {
    Variant found = Find(item, name);
    return found.IsObject() && found.AsObject() != nullptr;
  }
  // A missing property and an empty one both read as "". A test that has to tell them apart asks
  // HasUserProperty as well.
  Variant FieldValue(const Variant& item, const std::string& name) override {
    return HasUserProperty(item, name) ? GetMember(Find(item, name), "Value") : Variant(std::string());
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    Variant property = Find(item, name);
    if (!property.IsObject() || property.AsObject() == nullptr) {
      property = CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(1)});
    }
    LetMember(property, "Value", value);
  }
};

// The tests spell out the full field names, qvSearchKey and qvLinks, so they depend on this value.
struct OpenTestPrefix : runtime::FieldPrefix {
  std::string Prefix() override { return "qv"; }
};

// Makes items and windows through the client and hands the handler fake wrappers around them. Open
// runs the handler once; the results are read from the items, their buttons and the records of the
// fakes.
class CommonOpenHandlerTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The application belongs to the session that the base SetUp starts, so it cannot be taken
    // earlier.
    objects.Application = Variant(ObjectPtr(session->App()));
  }
  void Restart(const std::string& version) {
    Start(version);
    // A restarted client has its own application object; the handler would otherwise go on with
    // the one from before.
    objects.Application = Variant(ObjectPtr(session->App()));
  }

  // A folder class whose folder makes items of the message class.
  runtime::test::FakeFolderClassPtr FolderClass(const std::string& alias, const std::string& defaultClass,
                                                bool linksToolBar = false) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("DefaultMessageClass", Variant(defaultClass));
    auto fc = runtime::test::FakeFolderClass::Make();
    fc->With("FolderAlias", Variant(alias)).With("Folder", Variant(ObjectPtr(folder)));
    fc->LinksToolBar = linksToolBar;
    // Filed as the class of the alias alone. A second call with the same alias replaces the first,
    // which the loops over rows rely on.
    folders.classes[alias + "|"] = Variant(ObjectPtr(fc));
    return fc;
  }
  static FakePtr Wrapper(const std::string& type, const std::string& alias, const outlook::ItemPtr& item) {
    auto wrapper = runtime::test::FakeWrapper::Make(type);
    // NewItem starts false, so a test that finds it true knows that the handler raised it.
    wrapper->With("Alias", Variant(alias)).With("NewItem", Variant(false)).With("GetClassItem", Variant(ObjectPtr(item)));
    wrapper->With("Associated", Variant::Nothing()).With("EventManager", Variant("")).With("OpenEvent", Variant(false));
    // An unsaved item has no EntryID and gets "TEMP", the value the button wrappers are later
    // expected to carry.
    wrapper->With("ItemID", Variant(item->EntryId().empty() ? std::string("TEMP") : item->EntryId()));
    wrapper->With("Controls", Variant(ObjectPtr(Collection::Create())));
    return wrapper;
  }
  void Open(const FakePtr& wrapper) { handler.CommonOpenEventHandler(Variant(ObjectPtr(wrapper))); }
  static Variant Control(const outlook::ItemPtr& item, std::int32_t id) {
    Variant bars = GetMember(GetMember(Variant(ObjectPtr(item)), "GetInspector"), "CommandBars");
    return CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(id)});
  }
  Variant ActiveWindow() { return GetMember(Variant(ObjectPtr(session->App())), "ActiveInspector"); }

  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  OpenTestBoxes boxes;
  OpenTestFolders folders;
  OpenTestStores stores;
  OpenTestLinks links;
  OpenTestSettings settings;
  OpenTestButtons buttons;
  OpenTestFields fields;
  OpenTestPrefix prefix;
  // Comes last, as it is built from the members above. The folders and links fakes are passed
  // twice, once for each interface.
  CommonOpenHandler handler{
      {folders, folders, stores, links, links, settings, buttons, fields, prefix, objects, boxes, tracer}};
};

TEST(OpenButtonIds, TheFirstRowThatFitsChoosesTheButtons) {
  struct Row {
    const char* alias;
    const char* messageClass;
    const char* version;
    std::vector<std::int32_t> ids;
  };
  // Posts of the e-mail folder get their two buttons in both versions listed. Otherwise 1975 is
  // the common button, and 11.0 takes it away from mails and documents but not from tasks or
  // contacts. Classes that begin with IPM.Contact add 1665. The appointment and the OLE class get
  // nothing.
  const std::vector<Row> rows = {
      {"E-Mail", "IPM.Post", "11.0", {2575, 2989}},
      {"E-Mail", "IPM.Post.Custom", "9.0", {2575, 2989}},
      {"E-Mail", "IPM.Note", "11.0", {}},
      {"E-Mail", "IPM.Note", "10.0", {1975}},
      {"Documents", "IPM.Post", "11.0", {}},
      {"Documents", "IPM.Post", "12.0", {1975}},
      {"Tasks", "IPM.Task", "11.0", {1975}},
      {"Journals", "IPM.Activity", "9.0", {1975}},
      {"Contacts", "IPM.Contact.Customer", "11.0", {1975, 1665}},
      {"Contacts", "IPM.Contact", "9.0", {1975, 1665}},
      {"Appointments", "IPM.Appointment", "11.0", {}},
      {"Documents", "IPM.OLE.CLASS.{0006F046}", "10.0", {}},
      {"Contacts", "ipm.contact", "11.0", {1975}},  // the class is matched with its letter case
  };
  for (const auto& row : rows) {
    EXPECT_EQ(OpenButtonIds(row.alias, row.messageClass, row.version), row.ids)
        << row.alias << " " << row.messageClass << " " << row.version;
  }
}

TEST_F(CommonOpenHandlerTest, AWrapperWithoutAliasIsLeftAlone) {
  // Turned on so that the missing alias, not the switch, is what keeps the buttons from being
  // wrapped.
  settings.cdoWrite = true;
  auto contact = NewItem(outlook::olContactItem);
  // Alias is not merely empty here, the member does not exist. The next test shows that an empty
  // one is treated otherwise.
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("NewItem", Variant(false)).With("GetClassItem", Variant(ObjectPtr(contact)));
  Open(wrapper);
  EXPECT_FALSE(wrapper->Value("NewItem").ToBool());
  EXPECT_TRUE(buttons.made.empty());
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(CommonOpenHandlerTest, AnEmptyAliasGetsTheNewMarkAndTheButtonsButNoCreateRight) {
  settings.cdoWrite = true;
  FolderClass("", "IPM.Contact");  // never asked for: an empty alias has no folder class
  folders.canCreate.clear();
  auto contact = NewItem(outlook::olContactItem);
  auto wrapper = Wrapper("clsContactItem", "", contact);
  Open(wrapper);
  EXPECT_TRUE(wrapper->Value("NewItem").ToBool());
  EXPECT_EQ(buttons.WrappedIds(), (std::vector<std::int32_t>{1975, 1665}));
  for (const auto& b : buttons.made) {
    EXPECT_EQ(b->Value("ParentItemClass").AsObject(), ObjectPtr(wrapper));
    EXPECT_EQ(b->Value("ItemID").ToString(), "TEMP");
  }
  // The class registered under the empty alias has a folder without the create right. Had it been
  // asked for, button 1665 would be disabled.
  EXPECT_TRUE(GetMember(Control(contact, 1665), "Enabled").ToBool());
  EXPECT_TRUE(links.repaired.empty());
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(CommonOpenHandlerTest, TheButtonsAreWrappedOnlyForTheEmailFolderOrWithTheCdoWriteSwitch) {
  auto contact = NewItem(outlook::olContactItem);
  settings.cdoWrite = false;
  Open(Wrapper("clsContactItem", "Contacts", contact));
  EXPECT_TRUE(buttons.made.empty());

  auto post = NewItem(outlook::olPostItem);
  // The switch is still off: the alias "E-Mail" alone is enough to get the buttons wrapped.
  Open(Wrapper("clsPostItem", "E-Mail", post));
  EXPECT_EQ(buttons.WrappedIds(), (std::vector<std::int32_t>{2575, 2989}));
}

TEST_F(CommonOpenHandlerTest, OnlyTheEmailButtonsThatSaveKeepTheClientsOwnAction) {
  auto post = NewItem(outlook::olPostItem);
  Variant postButton = Control(post, 2575);
  LetMember(postButton, "Tag", Variant("CancelDefault=False"));
  Open(Wrapper("clsPostItem", "E-Mail", post));
  EXPECT_EQ(GetMember(postButton, "Caption").ToString(), "&Post");
  EXPECT_EQ(GetMember(postButton, "Tag").ToString(), "");
  EXPECT_EQ(GetMember(Control(post, 2989), "Tag").ToString(), "CancelDefault=False");

  // The caption decides, with its "&" dropped and in any letter case, and
  // only a caption that ends in "save": "Save and Close" saves too, but its
  // own action is the product's, so it loses the Tag.
  const struct {
    const char* caption;
    // CancelDefault=False is taken away under a caption that does not save, while a foreign Tag
    // such as "Other" stays there. Under a saving caption it is overwritten: "sa&VE" loses its
    // "&", reads as "save" and matches.
    const char* tagBefore;
    const char* tagAfter;
  } cases[] = {
      {"Save and Close", "CancelDefault=False", ""},
      {"&Save", "", "CancelDefault=False"},
      {"sa&VE", "Other", "CancelDefault=False"},
      {"Save &As", "Other", "Other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    auto item = NewItem(outlook::olPostItem);
    Variant button = Control(item, 2575);
    LetMember(button, "Caption", Variant(c.caption));
    LetMember(button, "Tag", Variant(c.tagBefore));
    Open(Wrapper("clsPostItem", "E-Mail", item));
    EXPECT_EQ(GetMember(button, "Tag").ToString(), c.tagAfter);
  }
}

TEST_F(CommonOpenHandlerTest, UnderOutlook2003AMailOfTheEmailFolderGetsNoWrappedButtonButATaskDoes) {
  Restart("11.0");
  auto mail = NewItem(outlook::olMailItem);
  Open(Wrapper("clsMailItem", "E-Mail", mail));
  EXPECT_TRUE(buttons.made.empty());
  auto task = NewItem(outlook::olTaskItem);
  // The alias stays "E-Mail", so the message class is what brings button 1975 back under 11.0.
  Open(Wrapper("clsTaskItem", "E-Mail", task));
  EXPECT_EQ(buttons.WrappedIds(), (std::vector<std::int32_t>{1975}));
}

TEST_F(CommonOpenHandlerTest, ExistingActivitiesAreRepairedOnlyOutsideTheMailbox) {
  struct Row {
    // The default class of the folder, which decides here; the item itself is a task in each row.
    const char* folderClass;
    bool linksToolBar;
    bool publicStore;
    bool pst;
    bool saved;
    bool repaired;
  };
  // Repair needs a stored item outside the mailbox, and a folder for tasks, appointments or
  // activities or one with the links bar. Contact folders are left out even with the bar.
  const std::vector<Row> rows = {
      {"IPM.Task", false, false, false, true, false},    // a task in a mailbox
      {"IPM.Task", false, true, false, true, true},      // in a public folder
      {"IPM.Task", false, false, true, true, true},      // in a store file
      {"IPM.Task", false, true, false, false, false},    // a new task has nothing to repair
      {"IPM.Appointment", false, true, false, true, true},
      {"IPM.Activity", false, false, true, true, true},
      {"IPM.Contact", false, true, false, true, false},  // contacts keep their links themselves
      {"IPM.Post", false, true, false, true, false},
      {"IPM.Post", true, true, false, true, true},       // a folder with the links bar
      {"IPM.Contact", true, true, false, true, false},
  };
  for (const auto& row : rows) {
    links.repaired.clear();
    FolderClass("Tasks", row.folderClass, row.linksToolBar);
    stores.publicStore = row.publicStore;
    stores.pst = row.pst;
    auto task = NewItem(outlook::olTaskItem);
    task->SetField("Subject", Variant("Call back"));
    if (row.saved) task->Save();
    auto wrapper = Wrapper("clsTaskItem", "Tasks", task);
    Open(wrapper);
    EXPECT_EQ(links.repaired.size(), row.repaired ? 1u : 0u) << row.folderClass << " " << row.linksToolBar;
    EXPECT_EQ(wrapper->Value("NewItem").ToBool(), !row.saved);
  }
}

TEST_F(CommonOpenHandlerTest, ANewItemTakesTheAssociatingFieldsOnlyFromAPlainFolderClass) {
  struct Row {
    bool associated;
    bool saved;
    bool associations;
    bool getAssociatingFields;
    const char* associatedAlias;  // nullptr: the wrapper has no such member
    bool written;
  };
  // The fields are written for a new item with an associated one, no associations,
  // GetAssociatingFields on and an alias other than "Staff"; the later rows each break one of
  // these. A wrapper without AssociatedAlias does not count as opened from a user entry.
  const std::vector<Row> rows = {
      {true, false, false, true, nullptr, true},
      {true, false, false, true, "Companies", true},
      {true, false, false, true, "Staff", false},  // opened from a user entry
      {true, false, true, true, "Companies", false},
      {true, false, false, false, "Companies", false},
      {true, true, false, true, "Companies", false},
      {false, false, false, true, "Companies", false},
  };
  auto company = SavedContact("Acme Ltd");
  for (const auto& row : rows) {
    links.associating.clear();
    auto fc = FolderClass("Contacts", "IPM.Contact");
    fc->GetAssociatingFields = row.getAssociatingFields;
    if (row.associations) fc->Associations = {"Companies", "Contacts"};
    auto contact = NewItem(outlook::olContactItem);
    if (row.saved) contact->Save();
    auto wrapper = Wrapper("clsContactItem", "Contacts", contact);
    if (row.associated) wrapper->With("Associated", Variant(ObjectPtr(company)));
    if (row.associatedAlias) wrapper->With("AssociatedAlias", Variant(row.associatedAlias));
    Open(wrapper);
    ASSERT_EQ(links.associating.size(), row.written ? 1u : 0u) << (row.associatedAlias ? row.associatedAlias : "-");
    if (row.written) {
      const auto& call = links.associating.front();
      EXPECT_EQ(call.folderClass.AsObject(), ObjectPtr(fc));
      // Mind the order of the arguments: the new contact goes in as associated, and the company it
      // was opened from as item.
      EXPECT_EQ(call.associated.AsObject(), ObjectPtr(contact));
      EXPECT_EQ(call.item.AsObject(), ObjectPtr(company));
      EXPECT_FALSE(call.writeIfEmpty);
      EXPECT_TRUE(call.checkEntryId);
      EXPECT_FALSE(call.overWrite);
    }
  }
}

TEST_F(CommonOpenHandlerTest, ANewJournalEntryLinksItsContactAgainAndTakesItsCompany) {
  auto fc = FolderClass("Journals", "IPM.Activity");
  auto contact = NewItem(outlook::olContactItem);
  contact->SetField("FullName", Variant("Ann Lee"));
  contact->SetField("CompanyName", Variant("Acme Ltd"));
  contact->Save();
  auto journal = NewItem(outlook::olJournalItem);
  CallMember(GetMember(Variant(ObjectPtr(journal)), "Links"), "Add", {Variant(ObjectPtr(contact))});
  auto wrapper = Wrapper("clsJournalItem", "Journals", journal);
  Open(wrapper);

  Variant itemLinks = GetMember(Variant(ObjectPtr(journal)), "Links");
  // The link is made again, not added to the old one, so the count stays 1. Outlook collections
  // count from 1, hence the index below.
  ASSERT_EQ(GetMember(itemLinks, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(GetMember(CallMember(itemLinks, "Item", {Variant::Long(1)}), "Item"), "EntryID").ToString(),
            contact->EntryId());
  EXPECT_EQ(GetMember(Variant(ObjectPtr(journal)), "Companies").ToString(), "Acme Ltd");
  EXPECT_EQ(wrapper->Value("EventManager").ToString(), "");
  // The handler works on the entry's own Links collection here, so the linking interface records
  // nothing.
  EXPECT_TRUE(links.added.empty());
}

TEST_F(CommonOpenHandlerTest, ANewJournalEntryWithoutLinksIsLeftAsItIs) {
  FolderClass("Journals", "IPM.Activity");
  auto journal = NewItem(outlook::olJournalItem);
  auto wrapper = Wrapper("clsJournalItem", "Journals", journal);
  // A marker value: finding it again shows that EventManager keeps its value when there was
  // nothing to link.
  wrapper->With("EventManager", Variant("Write"));
  Open(wrapper);
  EXPECT_EQ(GetMember(Variant(ObjectPtr(journal)), "Companies").ToString(), "");
  EXPECT_EQ(wrapper->Value("EventManager").ToString(), "Write");
}

TEST_F(CommonOpenHandlerTest, ANewDocumentIsLinkedToItsLastLinkWhileItsOpenEventIsSet) {
  auto fc = FolderClass("Documents", "IPM.Post");
  // The links of a new document are refreshed when its class asks for activation; the next test
  // leaves this off.
  fc->ActivateInspectorOnOpen = true;
  auto first = SavedContact("Ann Lee");
  auto last = SavedContact("Bob Ray");
  auto document = NewItem(outlook::olPostItem);
  Variant itemLinks = GetMember(Variant(ObjectPtr(document)), "Links");
  CallMember(itemLinks, "Add", {Variant(ObjectPtr(first))});
  CallMember(itemLinks, "Add", {Variant(ObjectPtr(last))});
  auto wrapper = Wrapper("clsDocumentItem", "Documents", document);
  Open(wrapper);
  ASSERT_EQ(links.added.size(), 1u);
  // The link target is the wrapper and not the document, which is what lets the fake read
  // OpenEvent from it.
  EXPECT_EQ(links.added[0].first.AsObject(), ObjectPtr(wrapper));
  EXPECT_EQ(GetMember(links.added[0].second, "EntryID").ToString(), last->EntryId());
  EXPECT_TRUE(links.openEventWhileAdding[0]);
  EXPECT_FALSE(wrapper->Value("OpenEvent").ToBool());
}

TEST_F(CommonOpenHandlerTest, WithoutActivationANewDocumentsLinksAreNotRefreshed) {
  FolderClass("Documents", "IPM.Post");
  auto document = NewItem(outlook::olPostItem);
  CallMember(GetMember(Variant(ObjectPtr(document)), "Links"), "Add", {Variant(ObjectPtr(SavedContact("Ann Lee")))});
  Open(Wrapper("clsDocumentItem", "Documents", document));
  EXPECT_TRUE(links.added.empty());
}

TEST_F(CommonOpenHandlerTest, ANewCopyLosesItsSearchKeyAndLinkListButAStoredItemKeepsThem) {
  FolderClass("Contacts", "IPM.Contact");
  struct Row {
    const char* links;
    bool saved;
    const char* searchKeyAfter;
    const char* linksAfter;
  };
  // A new item has both fields emptied, also when the link list was empty to begin with. A stored
  // one keeps "SK" and "K1;".
  const std::vector<Row> rows = {
      {"K1;K2;", false, "", ""},
      {"", false, "", ""},
      {"K1;", true, "SK", "K1;"},
  };
  for (const auto& row : rows) {
    auto contact = NewItem(outlook::olContactItem);
    fields.WriteUserProperty(Variant(ObjectPtr(contact)), "qvSearchKey", Variant("SK"));
    fields.WriteUserProperty(Variant(ObjectPtr(contact)), "qvLinks", Variant(row.links));
    if (row.saved) contact->Save();
    Open(Wrapper("clsContactItem", "Contacts", contact));
    EXPECT_EQ(fields.FieldValue(Variant(ObjectPtr(contact)), "qvSearchKey").ToString(), row.searchKeyAfter);
    EXPECT_EQ(fields.FieldValue(Variant(ObjectPtr(contact)), "qvLinks").ToString(), row.linksAfter);
    // FieldValue gives "" for a missing field too, so this line shows that the list was emptied
    // and not deleted.
    EXPECT_TRUE(fields.HasUserProperty(Variant(ObjectPtr(contact)), "qvLinks"));
  }
}

TEST_F(CommonOpenHandlerTest, SaveAndNewFollowsTheRightToCreateItemsInTheFolderAndItsPair) {
  struct Row {
    bool folderRight;
    bool pairExists;
    bool pairRight;
    bool enabled;
  };
  // The button needs the right in the folder and, where a pair class exists, in the pair's folder
  // as well. A pair that refuses disables it despite the folder's right, and a pair that allows
  // cannot make up for a folder that refuses.
  const std::vector<Row> rows = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, true, true},
      {true, true, false, false},
      {false, true, true, false},
  };
  for (const auto& row : rows) {
    auto fc = FolderClass("Contacts", "IPM.Contact");
    // Rights are keyed by folder address, and the folders of the row before are replaced; an old
    // entry could otherwise match a new folder at the same address.
    folders.canCreate.clear();
    // Lets the rows come in any order: a pair left from an earlier one would count in a row
    // without a pair.
    folders.classes.erase("Contacts|Contacts");
    folders.canCreate[fc->Value("Folder").AsObject().get()] = row.folderRight;
    if (row.pairExists) {
      auto pair = FolderClass("Pair", "IPM.Post");
      // FolderClass files the class under "Pair|"; the lookup wants "Contacts|Contacts", so it is
      // filed there as well.
      folders.classes["Contacts|Contacts"] = Variant(ObjectPtr(pair));
      folders.canCreate[pair->Value("Folder").AsObject().get()] = row.pairRight;
    }
    auto contact = NewItem(outlook::olContactItem);
    Open(Wrapper("clsContactItem", "Contacts", contact));
    EXPECT_EQ(GetMember(Control(contact, 1665), "Enabled").ToBool(), row.enabled)
        << row.folderRight << row.pairExists << row.pairRight;
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(CommonOpenHandlerTest, ARightThatCannotBeReadIsReportedAndTheButtonIsLeft) {
  FolderClass("Contacts", "IPM.Contact");
  // The folder is not in canCreate either, so a plain answer would be no and would disable the
  // button. It stays enabled because the error left it alone.
  folders.rightsRaise = true;
  auto contact = NewItem(outlook::olContactItem);
  Open(Wrapper("clsContactItem", "Contacts", contact));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so the prompt must begin
  // with the procedure name and the error's source.
  EXPECT_EQ(boxes.prompts[0].rfind("CommonOpenEventHandler - ClientObject\n", 0), 0u) << boxes.prompts[0];
  EXPECT_NE(boxes.prompts[0].find("The rights cannot be read."), std::string::npos);
  EXPECT_TRUE(GetMember(Control(contact, 1665), "Enabled").ToBool());
}

TEST_F(CommonOpenHandlerTest, AFolderClassThatAsksForItActivatesTheWindow) {
  auto fc = FolderClass("Contacts", "IPM.Contact");
  fc->ActivateInspectorOnOpen = true;
  auto other = NewItem(outlook::olTaskItem);
  auto contact = NewItem(outlook::olContactItem);
  auto window = contact->Display();
  // Shown second, so it takes the activation from the contact's window; the ASSERT makes sure of
  // that, or the last check would prove nothing.
  other->Display();
  ASSERT_NE(ActiveWindow().AsObject(), ObjectPtr(window));
  Open(Wrapper("clsContactItem", "Contacts", contact));
  EXPECT_EQ(ActiveWindow().AsObject(), ObjectPtr(window));
}

}  // namespace
}  // namespace qv::inspectors
