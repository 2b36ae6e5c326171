// The folder helpers: child of the root, the class a folder met outside the
// set gets, the alias a caption stands for, a folder's default message class.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "addin/stores/folder_alias.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"

namespace qv::stores::test {
namespace {

// A map that matches keys exactly, case included, and raises error 5 for a missing key as a
// Collection does. The helpers therefore have to ask with the stored spelling, such as E-mail,
// whatever the caption looks like.
class AliasMapFake : public SystemFolderAliases {
 public:
  std::map<std::string, std::string> entries;
  std::string AliasOf(const std::string& key) override {
    auto it = entries.find(key);
    if (it == entries.end()) Raise(5, "Collection", "Invalid procedure call or argument");
    return it->second;
  }
};

// The root is registered as the class System, so folders directly below it have a parent that the
// set knows.
class FolderAliasTest : public StorePartsTest {
 protected:
  void SetUp() override {
    StorePartsTest::SetUp();
    // Differs from the plain word Accounts, so a result such as Companies Attributes proves that
    // the alias was read from the session values.
    values.AccountsAlias = "Companies";
    aliasMap.entries = {{"Users", "Staff"}, {"E-mail", "Mail"}};
    rootFolder = OutlookFolder(store.root);
    root.folder = rootFolder;
    folderSet.Put("System", rootFolder);
    // Tests change root, values and the map after this point and expect the helpers to follow, so
    // the helpers must work on the fixture's objects and not on copies.
    helpers = std::make_unique<FolderHelpers>(tracer, folderSet, *conversions, *search, aliasMap, root, values);
  }
  FolderSessionValues values;
  AliasMapFake aliasMap;
  Variant rootFolder;
  std::unique_ptr<FolderHelpers> helpers;
};

TEST_F(FolderAliasTest, OnlyAClassWhoseParentIsTheRootIsItsChild) {
  auto contacts = store.System("Contacts");
  auto below = contacts->CreateSubfolder("Regional");
  // The third argument is the parent the class records. Contacts has the root, Regional has
  // Contacts, and Tasks is put in without one although its folder does lie below the root.
  folderSet.Put("Contacts", OutlookFolder(contacts), rootFolder);
  folderSet.Put("Regional", OutlookFolder(below), OutlookFolder(contacts));
  folderSet.Put("Loose", OutlookFolder(store.System("Tasks")));  // no parent set

  EXPECT_TRUE(helpers->IsChildOfSystemRoot(OutlookFolder(contacts)));
  EXPECT_FALSE(helpers->IsChildOfSystemRoot(OutlookFolder(below))) << "two levels below the root";
  // The folder's real place in the store does not count. Only the parent recorded in its class
  // does.
  EXPECT_FALSE(helpers->IsChildOfSystemRoot(OutlookFolder(store.System("Tasks")))) << "a class without a parent";
  EXPECT_FALSE(helpers->IsChildOfSystemRoot(OutlookFolder(store.mailbox->Root()))) << "a folder without a class";
  EXPECT_FALSE(helpers->IsChildOfSystemRoot(Variant::Nothing()));

  // The same folder passed a few lines above, so the missing root alone turns the answer to false.
  root.folder = Variant::Nothing();
  EXPECT_FALSE(helpers->IsChildOfSystemRoot(OutlookFolder(contacts))) << "no root chosen";
}

TEST_F(FolderAliasTest, AnExistingClassOnlyGetsTheFolder) {
  // The class has no folder yet, and the call below names it in lower case. It must still be
  // found, since aliases in the set are compared without regard to case.
  auto cls = folderSet.Put("Contacts", Variant::Nothing());
  // Recognisable values that no real folder would give, so any overwriting shows up in the checks
  // below.
  cls->path = "\\\\kept\\path";
  cls->parentAlias = "Kept";
  auto contacts = store.System("Contacts");

  helpers->AddToFolderCollection(OutlookFolder(contacts), "contacts");

  // The two classes are System from the set-up and Contacts from this test.
  ASSERT_EQ(folderSet.classes.size(), 2u) << "no class is added";
  EXPECT_EQ(GetMember(cls->folder, "EntryID").ToString(), mapi::ToHex(contacts->EntryId()));
  EXPECT_EQ(cls->path, "\\\\kept\\path");
  EXPECT_EQ(cls->parentAlias, "Kept");
  // Parent and enabled stay as they were too: for an existing class the call fills in the folder
  // and nothing else.
  EXPECT_TRUE(cls->parent.IsNothing());
  EXPECT_FALSE(cls->enabled);
}

TEST_F(FolderAliasTest, ANewClassGetsFolderPathParentAndParentAliasAndIsEnabled) {
  auto contacts = store.System("Contacts");
  // Given as a CDO folder: the class gets the client's folder.
  helpers->AddToFolderCollection(CdoFolder(contacts), "Prospects");

  auto cls = folderSet.Get("Prospects");
  ASSERT_TRUE(cls);
  // The type is checked as well as the ID, because a CDO folder and the client's folder share one
  // entry ID.
  EXPECT_EQ(TypeNameOf(cls->folder), "MAPIFolder");
  EXPECT_EQ(GetMember(cls->folder, "EntryID").ToString(), mapi::ToHex(contacts->EntryId()));
  EXPECT_EQ(cls->path, GetMember(OutlookFolder(contacts), "FolderPath").ToString());
  EXPECT_EQ(GetMember(cls->parent, "EntryID").ToString(), mapi::ToHex(store.root->EntryId()));
  // The alias comes from the class registered for the parent folder, which the set-up named
  // System.
  EXPECT_EQ(cls->parentAlias, "System");
  EXPECT_TRUE(cls->enabled);
}

TEST_F(FolderAliasTest, AliasesByText) {
  // Registered without a folder, which shows that a match on the alias is enough. The result takes
  // the registered spelling, not that of the caption.
  folderSet.Put("Account Team", Variant::Nothing());
  struct AliasCase {
    const char* text;
    const char* alias;
  };
  // Several captions contain more than one known word, so the order of the tests inside the helper
  // matters. My Contact Products must give Contact Products, not Contacts or Products, and Account
  // Attributes uses the session's accounts alias while Account Products does not.
  const AliasCase cases[] = {
      {"account team", "Account Team"},  // a registered alias, found by key
      {"Account Attributes", "Companies Attributes"},
      {"Contact Attributes", "Contact Attributes"},
      {"My Contact Products", "Contact Products"},
      {"Account Products", "Account Products"},
      {"Opportunity Products", "Opportunity Products"},
      {"Key Accounts", "Companies"},
      {"Contact", "Contacts"},
      {"Open Opportunities", "Opportunities"},
      {"Journal", "Journals"},
      {"My Tasks", "Tasks"},
      {"Users", "Staff"},
      {"Members", "Staff"},  // no "Members" folder in the set
      {"E-Mail", "Mail"},
      {"e mail archive", "Mail"},
      {"Products", "Products"},
      {"Sales Teams", "Teams"},
      {"Notes", "notes"},
  };
  for (const auto& c : cases) EXPECT_EQ(helpers->GetFolderAliasByText(c.text), c.alias) << c.text;

  // Changed after the helpers were built, so the alias must be read at each call.
  values.AccountsAlias = "Accounts";
  EXPECT_EQ(helpers->GetFolderAliasByText("Account Attributes"), "Accounts Attributes");
  // Members gave Staff above through the Users entry of the map. Once the set has a Members
  // folder, that folder comes first.
  folderSet.Put("Members", OutlookFolder(store.System("Contacts")));
  EXPECT_EQ(helpers->GetFolderAliasByText("Club Members"), "Members");
  // The map now raises error 5 for Users, and the helper must turn this into an empty alias.
  aliasMap.entries.erase("Users");
  EXPECT_EQ(helpers->GetFolderAliasByText("Users"), "") << "a missing map key gives an empty alias";
}

TEST_F(FolderAliasTest, TheDefaultMessageClassOfAFolder) {
  auto top = store.mailbox->Root();
  auto posted = top->CreateSubfolder("Posted", "IPF.Contact");
  // The container class alone would give IPM.Contact, so the longer class proves that the folder's
  // own default post class comes first.
  posted->Set(kPR_DEF_POST_MSGCLASS, mapi::PropValue::String("IPM.Contact.Customer"));
  auto described = top->CreateSubfolder("Described", "IPF.Contact");
  // A hidden message, kept apart from the folder's ordinary items. It carries the forms
  // description class as its own message class and names the class it describes in a separate
  // property.
  auto description = described->CreateMessage(true);
  description->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass));
  description->Set(kPR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String("IPM.Contact.Prospect"));
  description->SaveChanges();
  // Has neither a default post class nor a description message, so only the container class is
  // left: IPF.Appointment gives IPM.Appointment.
  auto calendar = top->CreateSubfolder("Meetings", "IPF.Appointment");

  EXPECT_EQ(helpers->GetFolderMessageClass(OutlookFolder(posted)), "IPM.Contact.Customer");
  // Must stay between the two calls, since the next one does search and would fill the list.
  EXPECT_TRUE(search->calls.empty()) << "a default post class needs no search";
  EXPECT_EQ(helpers->GetFolderMessageClass(OutlookFolder(described)), "IPM.Contact.Prospect");
  // The count is 1 after two folders, so the first was answered without being resolved.
  EXPECT_EQ(conversions->resolved, 1) << "the folder is resolved before its hidden messages are searched";
  EXPECT_EQ(search->calls.back(), std::string(kKeyMessageClass) + "=" + kFormsDescriptionClass);
  EXPECT_EQ(helpers->GetFolderMessageClass(OutlookFolder(calendar)), "IPM.Appointment");
  EXPECT_EQ(helpers->GetFolderMessageClass(Variant::Nothing()), "");
}

}  // namespace
}  // namespace qv::stores::test
