// Application and NameSpace: namespaces, components, templates, stores,
// synchronisation and quitting.
#include "platform/outlook/application.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/outlook/misc_objects.h"
#include "platform/outlook/recipients.h"

namespace qv::outlook::testing {
namespace {

// Drives the client's application object, its NameSpace and the session behind them against the
// fixture's profile. Scripts' late-bound calls (Call, Get, Let, CallMember) are mixed with direct
// calls on the session, so a result seen through one face is checked through the other. Event
// tests hook an EventLog before they act and compare the logged names in order. Quitting,
// synchronising and detaching stores change the state of the running session, so the order of
// steps within a test matters.
class ApplicationTest : public ClientTest {};

TEST_F(ApplicationTest, NamespaceAndComponents) {
  auto app = session->App();
  // The namespace name is matched without regard to case, and the call hands back the session's
  // own NameSpace object, not a new one; another name raises an error.
  EXPECT_EQ(app->Call("GetNamespace", Args{Variant("mapi")}).ToObject(), session->Namespace());
  EXPECT_THROW(app->Call("GetNamespace", Args{Variant("IMAP")}), AutomationError);
  {
    // The ProgID is registered only while `fake` lives. The inner braces end that life, so the
    // same CreateObject call succeeds here and fails just below.
    ScopedProgId fake("Quorvel.TestThing", [] { return ObjectPtr(std::make_shared<PropertyBag>("Thing", std::vector<std::pair<std::string, Variant>>{})); });
    EXPECT_EQ(TypeNameOf(app->Call("CreateObject", Args{Variant("Quorvel.TestThing")})), "Thing");
  }
  // A try block instead of EXPECT_THROW, because the error's number is checked too. ADD_FAILURE
  // covers the case where nothing is thrown, which would otherwise pass unnoticed.
  try {
    app->Call("CreateObject", Args{Variant("Quorvel.TestThing")});
    ADD_FAILURE() << "an unregistered component was created";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::CannotCreateObject);
  }
  EXPECT_THROW(app->Call("CreateItem", Args{Variant::Long(42)}), AutomationError);
  EXPECT_EQ(TypeNameOf(app->Call("CreateItem", Args{Variant::Long(olJournalItem)})), "JournalItem");
  auto cur = session->Namespace()->Get("CurrentUser").ToObject();
  EXPECT_EQ(cur->Get("Name").ToString(), fixture.profile->CurrentUser().name);
}

TEST_F(ApplicationTest, AddInsPublishValuesByName) {
  auto app = session->App();
  auto thing = std::make_shared<PropertyBag>("ClientObject", std::vector<std::pair<std::string, Variant>>{});
  // Before Publish the name is unknown to HasMember and reading it raises an error; afterwards it
  // is found in any letter case, here as "clientobject" and "CLIENTOBJECT".
  EXPECT_FALSE(app->HasMember("ClientObject"));
  EXPECT_THROW(app->Get("ClientObject"), AutomationError);
  app->Publish("ClientObject", Variant(ObjectPtr(thing)));
  EXPECT_TRUE(HasMember(Variant(ObjectPtr(app)), "clientobject"));
  EXPECT_EQ(app->Get("CLIENTOBJECT").ToObject(), thing);
  // A built-in member cannot be shadowed.
  app->Publish("Name", Variant("Other"));
  // Publishing under a built-in name raises no error, but the built-in value still wins on
  // reading.
  EXPECT_EQ(app->Get("Name").ToString(), "Outlook");
  // Publishing an empty Variant withdraws the name, so HasMember turns false again.
  app->Publish("ClientObject", Variant());
  EXPECT_FALSE(app->HasMember("ClientObject"));
}

TEST_F(ApplicationTest, TemplatesCarryPropertiesUserPropertiesAndRecipients) {
  auto mail = NewItem(olMailItem);
  mail->SetField("Subject", "From a template");
  mail->UserProps()->Add("qvKind", olText, false, 0)->SetValue("letter");
  mail->RecipientList()->Add("someone@example.test");
  // The extension is .msg although the item is saved as olTemplate; CreateItemFromTemplate must
  // read it back all the same.
  auto path = env.Folder().Path() / "letter.msg";
  mail->SaveAs(path.string(), olTemplate);
  auto copy = session->App()->CreateItemFromTemplate(path.string(), Variant());
  // The item made from the template counts as new, not as the saved mail opened again.
  EXPECT_TRUE(copy->IsNew());
  EXPECT_EQ(copy->Subject(), "From a template");
  EXPECT_EQ(copy->UserProps()->Find("qvKind")->Value().ToString(), "letter");
  EXPECT_EQ(copy->RecipientList()->NamesOfType(olTo), "someone@example.test");
  EXPECT_THROW(session->App()->CreateItemFromTemplate((env.Folder().Path() / "none.oft").string(), Variant()),
               AutomationError);
}

TEST_F(ApplicationTest, AppFolderSynchronisationReportsEachFolder) {
  auto contacts = session->WrapFolder(Folder(olFolderContacts));
  contacts->Let("InAppFolderSyncObject", Variant(true));
  // Two folders are now flagged, Contacts and Tasks, which is why the log below holds two Progress
  // entries between SyncStart and SyncEnd.
  session->WrapFolder(Folder(olFolderTasks))->Let("InAppFolderSyncObject", Variant(true));
  auto sync = session->Namespace()->Syncs()->AppFolders();
  EventLog log;
  log.Hook("Sync", sync->Events());
  sync->Start();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Sync.SyncStart", "Sync.Progress", "Sync.Progress", "Sync.SyncEnd"}));
  EXPECT_TRUE(contacts->Get("InAppFolderSyncObject").ToBool());
  // The client starts again as version 9.0, whose Syncs has no AppFolders member. This comes last
  // because the checks above rely on the earlier session.
  Start("9.0");
  EXPECT_FALSE(session->Namespace()->Syncs()->HasMember("AppFolders"));
}

TEST_F(ApplicationTest, QuitClosesTheWindowsAndRaisesQuitOnce) {
  auto ex = OpenExplorer();
  auto c = SavedContact("Open At Quit");
  // The contact has to be displayed before its inspector can be hooked below.
  c->Display();
  EventLog log;
  log.Hook("App", session->App()->Events());
  log.Hook("Explorer", ex->Events());
  log.Hook("Inspector", c->OpenInspector()->Events());
  session->App()->Call("Quit", Args{});
  // A second quit, made directly on the session, must add nothing to the log: App.Quit appears
  // once, after the windows have closed, inspector first and explorer next.
  session->Quit();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Inspector.Deactivate", "Inspector.Close", "Explorer.Close", "App.Quit"}));
  EXPECT_EQ(session->ExplorerList()->Count() + session->InspectorList()->Count(), 0);
  EXPECT_TRUE(session->HasQuit());
}

TEST_F(ApplicationTest, AQuitRequestQuitsOnceTheEventHasFinished) {
  auto ex = OpenExplorer();
  EventLog log;
  log.Hook("App", session->App()->Events());
  // The request is only queued: it returns true when it is accepted, and the quit itself runs when
  // the loop next handles its events.
  EXPECT_TRUE(session->RequestQuit());
  EXPECT_FALSE(session->RequestQuit()) << "one request is pending";
  EXPECT_FALSE(session->HasQuit()) << "nothing happens inside the call that asks";
  EXPECT_TRUE(log.entries.empty());
  env.Loop().DoEvents();
  EXPECT_TRUE(session->HasQuit());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"App.Quit"}));
  EXPECT_EQ(session->ExplorerList()->Count(), 0);
  EXPECT_FALSE(session->RequestQuit()) << "the client has quit";
  // Refused requests are counted as well: one accepted, one while pending and one after the quit
  // make 3.
  EXPECT_EQ(session->QuitRequests(), 3);
  env.Loop().DoEvents();
  EXPECT_EQ(log.entries.size(), 1u) << "Quit is raised once";
}

TEST_F(ApplicationTest, AQuitRequestWhileQuittingAsksNothingMore) {
  OpenExplorer();
  // Starts as true so that the test also fails if the Quit handler never runs; only a refused
  // request sets it to false.
  bool asked = true;
  auto sink = session->App()->Events().On("Quit", [&](Args&) { asked = session->RequestQuit(); });
  session->Quit();
  EXPECT_FALSE(asked) << "the client is quitting already";
  // The refused request leaves no work in the loop, yet the count below still includes it.
  EXPECT_EQ(env.Loop().PendingWork(), 0u);
  EXPECT_EQ(session->QuitRequests(), 1);
}

TEST_F(ApplicationTest, StoresAreAddedAndRemoved) {
  auto ns = session->Namespace();
  // With a null parent the collection holds the top folders of the open stores, so its count
  // follows AddStore and RemoveStore.
  auto folders = std::make_shared<Folders>(session, nullptr);
  long before = folders->Count();
  auto path = (env.Folder().Path() / "archive.qvstore").string();
  ns->Call("AddStore", Args{Variant(path)});
  EXPECT_EQ(folders->Count(), before + 1);
  // Items are numbered from 1 and the added store comes last: with 2 stores before, its root is
  // item 3.
  auto root = folders->Item(Variant::Long(before + 1));
  // RemoveStore takes a store's root folder; the Inbox lies below one and is refused.
  EXPECT_THROW(ns->Call("RemoveStore", Args{Variant(session->WrapFolder(Folder(olFolderInbox)))}), AutomationError);
  ns->Call("RemoveStore", Args{Variant(root)});
  EXPECT_EQ(folders->Count(), before);
  // A file that is no store raises an error and must leave the list of stores as it was.
  auto garbage = env.Folder().Write("not-a-store.qvstore", "garbage");
  EXPECT_THROW(ns->Call("AddStore", Args{Variant(garbage.string())}), AutomationError);
  EXPECT_EQ(folders->Count(), before);
}

TEST_F(ApplicationTest, TheDefaultFoldersStoreIdIsTheStoreOfEveryDefaultFolder) {
  Variant ns(session->Namespace());
  const std::int32_t numbers[] = {olFolderDeletedItems, olFolderOutbox,  olFolderSentMail, olFolderInbox,
                                  olFolderCalendar,     olFolderContacts, olFolderJournal,  olFolderNotes,
                                  olFolderTasks,        olFolderDrafts};
  auto storeOf = [&](std::int32_t number) {
    return GetMember(CallMember(ns, "GetDefaultFolder", {Variant::Long(number)}), "StoreID").ToString();
  };
  // The id is the store's entry id in hex, the same text a folder's StoreID gives.
  ASSERT_EQ(DefaultFoldersStoreId(ns), mapi::ToHex(fixture.mailbox->EntryId()));
  for (const std::int32_t number : numbers) EXPECT_EQ(storeOf(number), DefaultFoldersStoreId(ns)) << number;
  EXPECT_NE(storeOf(olPublicFoldersAllPublicFolders), DefaultFoldersStoreId(ns)) << "the public folders' own store";

  // Without the mailbox the store file is the default store, at once.
  fixture.profile->DetachStore(*fixture.mailbox);
  EXPECT_EQ(DefaultFoldersStoreId(ns), mapi::ToHex(fixture.file->EntryId()));
  for (const std::int32_t number : numbers) {
    std::string id;
    // The store file need not have each of these default folders, so a lookup that raises an error
    // is passed over; those that are found must lie in the new default store.
    if (Try([&] { id = storeOf(number); })) {
      EXPECT_EQ(id, DefaultFoldersStoreId(ns)) << number;
    }
  }
  fixture.profile->DetachStore(*fixture.file);
  EXPECT_EQ(DefaultFoldersStoreId(ns), std::nullopt) << "no default store";

  // An object that is no NameSpace, or Nothing, gives an empty result instead of an error.
  EXPECT_EQ(DefaultFoldersStoreId(Variant(ObjectPtr(session->App()))), std::nullopt) << "no NameSpace";
  EXPECT_EQ(DefaultFoldersStoreId(Variant::Nothing()), std::nullopt);
}

TEST_F(ApplicationTest, SharedDefaultFoldersOfTheProfilesMailboxes) {
  mapi::StoreOptions bob;
  bob.ownerName = "Bob Builder";
  bob.alias = "bob";
  auto bobsMailbox = fixture.profile->CreateStore(mapi::StoreKind::Mailbox, bob);
  Variant ns(session->Namespace());
  auto shared = [&](const std::string& name, std::int32_t type) {
    // The recipient is passed on without a call to Resolve, so GetSharedDefaultFolder has to work
    // from the name alone, be it a full name or an alias such as "alice".
    Variant recipient = CallMember(ns, "CreateRecipient", {Variant(name)});
    return CallMember(ns, "GetSharedDefaultFolder", {recipient, Variant::Long(type)});
  };
  EXPECT_EQ(GetMember(shared("Bob Builder", olFolderTasks), "EntryID").ToString(),
            mapi::ToHex(bobsMailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks)->EntryId()));
  EXPECT_EQ(GetMember(shared("alice", olFolderCalendar), "EntryID").ToString(),
            mapi::ToHex(Folder(olFolderCalendar)->EntryId()))
      << "the user's own";
  EXPECT_THROW(shared("Carol Jones", olFolderTasks), AutomationError) << "no mailbox of hers in the profile";
}

}  // namespace
}  // namespace qv::outlook::testing
