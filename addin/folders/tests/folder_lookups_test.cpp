// The lookups by folder and item: the alias of a folder in any of its forms
// and of its items, the cache of folders met, the user's default folders,
// folders outside the set, new classes, parents and the top-level alias.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"

namespace qv::folders::test {
namespace {

// Drives FolderLookupsByFolder through a FolderModel built on fake Outlook, CDO and MAPI objects,
// and checks which alias, class, parent or top-level alias comes back for a folder or an item.
// SetUp logs on and registers one class, Contacts, for store.online; the tests add further classes
// with Put, which the lookups then have to find by entry id or by alias. The session settings, the
// path conversions, the wrapper and the model are shared by all statements of a test. They are
// changed halfway through on purpose, so the order of the steps inside a test matters.
constexpr std::int32_t kLookupTestInbox = 6;
constexpr std::int32_t kLookupTestCalendar = 9;
constexpr std::int32_t kLookupTestTasks = 13;
constexpr std::int32_t kLookupTestDrafts = 16;

class FolderLookupsTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    // The lookups need this object: without it even a registered folder gets an empty alias, as
    // the test that sets it to Nothing shows.
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    contacts = Put("Contacts", store.online);
  }
  // Registers a class whose key in the set equals its alias. With a null folder the class gets no
  // folder or store id, which lets a test set the id itself on the returned class.
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder, const std::string& parentAlias = {}) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    if (folder) {
      cls->SetFolderID(mapi::ToHex(folder->EntryId()));
      cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    }
    if (!parentAlias.empty()) cls->SetParentFolderAlias(parentAlias);
    return model.Folders().add(cls, alias);
  }
  // Item counts from 1, so the folder must already hold a saved message when this is called.
  Variant FirstCdoMessage(const mapi::FolderPtr& folder) {
    return CallMember(GetMember(CdoFolder(folder), "Messages"), "Item", {Variant::Long(1)});
  }
  FolderLookupsByFolder& lookups() { return model.ByFolder(); }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  // Kept so that tests can compare against this very class, or change its ids after it has joined
  // the set.
  FolderClassPtr contacts;
};

TEST_F(FolderLookupsTest, AFolderOfTheSetIsKnownInEveryForm) {
  // Saved before the forms are built, because the CDO message form reads the first message of the
  // same folder.
  Variant item = SavedItem(store.online, "Alice");
  struct Form {
    const char* name;
    Variant object;
  };
  for (const Form& form : {Form{"client folder", OutlookFolder(store.online)}, Form{"CDO folder", CdoFolder(store.online)},
                           Form{"client item", item}, Form{"CDO message", FirstCdoMessage(store.online)}}) {
    EXPECT_EQ(lookups().GetAliasByFolder(form.object), "Contacts") << form.name;
  }
  EXPECT_EQ(model.GetAliasByFolder(OutlookFolder(store.online)), "Contacts") << "the store session's lookup";
}

TEST_F(FolderLookupsTest, ACachedCopyHasTheAliasOfItsOnlineFolder) {
  // SetUp registered only store.online, so the answer for the cached copy has to lead back to that
  // folder's class.
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(store.cachedCopy)), "Contacts");
}

TEST_F(FolderLookupsTest, NothingIsAskedOfAFolderWithoutTheSessionOrOfASession) {
  EXPECT_EQ(lookups().GetAliasByFolder(stores::CdoSession(objects)), "");
  EXPECT_EQ(lookups().GetAliasByFolder(Variant::Nothing()), "") << "no explorer: no current folder";
  // The next lookup uses a folder that has a class, so its empty answer comes from the missing
  // ClientObject and from nothing else.
  objects.ClientObject = Variant::Nothing();
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(store.online)), "");
}

TEST_F(FolderLookupsTest, TheInboxHasNoAliasAndIsNotRemembered) {
  // A class claims the Inbox by id here, which shows that the empty alias is a rule for the Inbox
  // and not merely a failed search.
  Put("Mail", nullptr)->SetFolderID(GetMember(DefaultFolder(kLookupTestInbox), "EntryID").ToString());
  EXPECT_EQ(lookups().GetAliasByFolder(DefaultFolder(kLookupTestInbox)), "");
  EXPECT_EQ(lookups().CachedFolders(), 0U);
}

TEST_F(FolderLookupsTest, AMailboxFolderOutsideTheSetIsRememberedButFoundOnceAClassClaimsIt) {
  Variant drafts = DefaultFolder(kLookupTestDrafts);
  EXPECT_EQ(lookups().GetAliasByFolder(drafts), "");
  // A folder without an alias is counted in the cache too, unlike the Inbox, which leaves the
  // count at 0.
  EXPECT_EQ(lookups().CachedFolders(), 1U);
  EXPECT_EQ(lookups().GetAliasByFolder(drafts), "");
  // The two lookups above remembered Drafts as having no alias. That remembered answer must not
  // hide a class that receives the folder's id later.
  Put("Drafts", nullptr)->SetFolderID(GetMember(drafts, "EntryID").ToString());
  EXPECT_EQ(lookups().GetAliasByFolder(drafts), "Drafts");
}

TEST_F(FolderLookupsTest, TheUsersOwnCalendarAndTasksHaveTheirAliasesUnlessAClassClaimsThem) {
  EXPECT_EQ(lookups().GetAliasByFolder(DefaultFolder(kLookupTestCalendar)), "Appointments");
  EXPECT_EQ(lookups().GetAliasByFolder(DefaultFolder(kLookupTestTasks)), "Tasks");
  // A second model with its own set keeps the built-in answers above out of this check. There a
  // class with the calendar's id wins over the default alias Appointments.
  FolderModel other{tracer, objects, boxes, prefix, conversions, neighbours};
  auto meetings = other.NewFolderClass();
  meetings->SetFolderAlias("Meetings");
  meetings->SetFolderID(GetMember(DefaultFolder(kLookupTestCalendar), "EntryID").ToString());
  other.Folders().add(meetings, std::string("Meetings"));
  EXPECT_EQ(other.ByFolder().GetAliasByFolder(DefaultFolder(kLookupTestCalendar)), "Meetings");
}

TEST_F(FolderLookupsTest, AFolderOutsideTheSetIsAskedForItsLocationMessageOnlyWhenMarked) {
  // The location message names Leads, but without the PR_COMMENT mark it is not used and the alias
  // stays empty.
  auto loose = store.root->CreateSubfolder("Loose");
  mapi::testing::AddFolderLocation(*loose, "Leads");
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(loose)), "") << "no comment: not marked";

  auto marked = store.root->CreateSubfolder("Marked");
  marked->Set(mapi::tags::PR_COMMENT, mapi::PropValue::String("Quorvel"));
  mapi::testing::AddFolderLocation(*marked, "Leads");
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(marked)), "Leads");

  auto off = store.root->CreateSubfolder("Off");
  off->Set(mapi::tags::PR_COMMENT, mapi::PropValue::String("Quorvel"));
  mapi::testing::AddFolderLocation(*off, "Prospects");
  // This folder carries the same mark as the one above, so only this setting can make the result
  // empty. It is switched off after the marked folder was looked up, since that lookup depends on
  // it being on.
  loaded.held["Verify Non-Quorvel Folders"] = Variant(false);
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(off)), "");
}

TEST_F(FolderLookupsTest, TheCacheAnswersUntilTheRootFolderChanges) {
  general->With("QuorvelFolder", OutlookFolder(store.root));
  // This first lookup fills the cache and must come before the class loses its id.
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(store.online)), "Contacts");
  // From here no class matches the folder by id, so a further answer of Contacts can only be a
  // remembered one.
  contacts->SetFolderID("");
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(store.online)), "Contacts") << "answered from the cache";
  // Another root folder makes the remembered answers void. The search then runs afresh and finds
  // no class, because the id was cleared above.
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
  EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(store.online)), "");
}

TEST_F(FolderLookupsTest, AliasesAndIdsWithQuotesAreFoundAndRemembered) {
  auto quoted = store.root->CreateSubfolder("Quoted");
  // The alias holds both kinds of quotation mark, so the search and the cache must each carry them
  // through unchanged.
  Put("O'Brien's \"Notes\"", quoted);
  for (int pass = 1; pass <= 2; ++pass) {
    EXPECT_EQ(lookups().GetAliasByFolder(OutlookFolder(quoted)), "O'Brien's \"Notes\"") << "pass " << pass;
  }
  EXPECT_EQ(lookups().CachedFolders(), 1U) << "the second answer came from the cache";
  // The key is given in lower case although the class was added with capitals: keys of the set are
  // found regardless of letter case.
  EXPECT_EQ(lookups().GetFolderClassByFolder(OutlookFolder(quoted)), model.FolderClassByKey("o'brien's \"notes\""));
  EXPECT_EQ(lookups().GetAliasByFolder(Variant("00' OR FolderID <> '")), "") << "a text is no folder";
}

TEST_F(FolderLookupsTest, AClassIsFoundByFolderAndANewOneMadeOnlyWhenAsked) {
  EXPECT_EQ(lookups().GetFolderClassByFolder(OutlookFolder(store.online)), contacts);
  // Lies below the Contacts folder, which is why the new class later gets Contacts as its parent
  // and as the first word of its alias.
  auto loose = store.online->CreateSubfolder("Regional");
  EXPECT_EQ(lookups().GetFolderClassByFolder(OutlookFolder(loose)), nullptr);
  FolderClassPtr made = lookups().GetFolderClassByFolder(OutlookFolder(loose), true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(IdOf(made->Folder()), mapi::ToHex(loose->EntryId()));
  EXPECT_EQ(made->FolderPath(), GetMember(OutlookFolder(loose), "FolderPath").ToString());
  EXPECT_EQ(made->ParentFolderAlias(), "Contacts");
  EXPECT_EQ(made->FolderAlias(), "Contacts Regional") << "the alias proposed for it";
  // Only the class from SetUp is counted. Whoever asks for a new class has to add it to the set to
  // keep it.
  EXPECT_EQ(model.Folders().Count(), 1) << "the new class is not added to the set";
}

TEST_F(FolderLookupsTest, AnItemsClassIsItsFoldersOrItsOpenWrappersButNeverTheInboxs) {
  EXPECT_EQ(lookups().GetFolderClassByItem(SavedItem(store.online, "Alice")), contacts);
  auto loose = store.online->CreateSubfolder("Regional");
  Variant looseItem = SavedItem(loose, "Bob");
  // Checked before a wrapper exists: neither the item's folder nor an open wrapper leads to a
  // class yet.
  EXPECT_EQ(lookups().GetFolderClassByItem(looseItem), nullptr);
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", Variant("Contacts"));
  // Now the alias of the open wrapper decides, although the item's folder is still in no class.
  wrappers.wrapper = Variant(ObjectPtr(wrapper));
  EXPECT_EQ(lookups().GetFolderClassByItem(looseItem), contacts);

  // Mail claims the Inbox by folder id and, through the wrapper below, by alias as well. The item
  // must still get no class by either way.
  Put("Mail", nullptr)->SetFolderID(GetMember(DefaultFolder(kLookupTestInbox), "EntryID").ToString());
  wrapper->With("Alias", Variant("Mail"));
  Variant inboxItem = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "In the Inbox");
  EXPECT_EQ(lookups().GetFolderClassByItem(inboxItem), nullptr);
}

TEST_F(FolderLookupsTest, TheParentComesByEntryIdOrByPathInAnExchangeLocationWorkedOffline) {
  Variant parent = lookups().GetParentFolderByFolder(OutlookFolder(store.online));
  EXPECT_EQ(IdOf(parent), mapi::ToHex(store.root->EntryId()));
  // An empty list proves that the parent was found by its entry id and no path was looked up.
  EXPECT_TRUE(conversions.pathsAsked.empty());

  Put("System", store.root);
  // Reading whether CDO works online records an Exchange location, which
  // takes the path way from then on.
  general->With("SetupAs", Variant(""));
  EXPECT_EQ(lookups().GetParentFolderAlias(OutlookFolder(store.online)), "System");
  EXPECT_TRUE(conversions.pathsAsked.empty());

  general->With("SetupAs", Variant("Exch-Offline"));
  // The parent's path is this one without its last part: cutting \Contacts leaves the path ending
  // in \Quorvel, the single path expected below.
  conversions.path = [](const Variant&) { return std::string("\\\\Public Folders\\All Public Folders\\Quorvel\\Contacts"); };
  Variant root = OutlookFolder(store.root);
  conversions.byPath = [&](const std::string&) { return root; };
  EXPECT_EQ(IdOf(lookups().GetParentFolderByFolder(OutlookFolder(store.online))), IdOf(root));
  EXPECT_EQ(conversions.pathsAsked, (std::vector<std::string>{"\\\\Public Folders\\All Public Folders\\Quorvel"}));

  // A path with one part has nothing left to cut, so there is no parent and no lookup: the count
  // stays at the 1 from the step before.
  conversions.path = [](const Variant&) { return std::string("\\\\Mailbox - Alice"); };
  EXPECT_TRUE(lookups().GetParentFolderByFolder(OutlookFolder(store.online)).IsNothing()) << "a top folder";
  EXPECT_EQ(conversions.pathsAsked.size(), 1U);
}

// Adds a chain of classes linked by parent alias: Local names Regional, Regional names Companies,
// and Companies names IPM.Note.Quorvel, an alias under which no class is registered.
class FolderTopLevelTest : public FolderLookupsTest {
 protected:
  void SetUp() override {
    FolderLookupsTest::SetUp();
    regional = store.System("Companies")->CreateSubfolder("Regional");
    local = regional->CreateSubfolder("Local");
    Put("Companies", store.System("Companies"), "IPM.Note.Quorvel");
    Put("Regional", regional, "Companies");
    Put("Local", local, "Regional");
  }
  mapi::FolderPtr regional;
  mapi::FolderPtr local;
};

TEST_F(FolderTopLevelTest, TheTopLevelAliasIsTheFolderDirectlyBelowTheRoot) {
  // The walk goes from Local to Regional to Companies and stops there, as no class stands above
  // it.
  EXPECT_EQ(lookups().GetTopLevelAlias(SavedItem(local, "Deep")), "Companies");
  EXPECT_EQ(lookups().GetTopLevelAlias(SavedItem(store.System("Companies"), "Top")), "Companies");
  EXPECT_EQ(lookups().GetTopLevelAlias(OutlookFolder(regional)), "Companies");
  EXPECT_EQ(lookups().GetTopLevelAlias(Variant::Nothing()), "");
  // The Tasks folder exists in the store but has no class in this set, so the walk has nowhere to
  // start.
  EXPECT_EQ(lookups().GetTopLevelAlias(SavedItem(store.System("Tasks"), "No class")), "");
}

TEST_F(FolderTopLevelTest, ACircleOfParentAliasesEndsTheWalk) {
  // Closes the chain into a ring: Local, Regional, Companies and Local again. The walk must notice
  // this and give an empty alias instead of running on.
  model.FolderClassByKey("Companies")->SetParentFolderAlias("Local");
  EXPECT_EQ(lookups().GetTopLevelAlias(SavedItem(local, "Deep")), "");
  model.FolderClassByKey("Companies")->SetParentFolderAlias("Companies");
  EXPECT_EQ(lookups().GetTopLevelAlias(SavedItem(local, "Deep")), "Companies") << "a class naming itself ends it";
}

}  // namespace
}  // namespace qv::folders::test
