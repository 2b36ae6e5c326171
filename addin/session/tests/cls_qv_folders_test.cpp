// The session folder object over a store session: how StartQuorvel starts,
// switches back and closes, which folders it follows (and hands their
// events on), and the store location it gives the root's store.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "addin/links/item_lookup.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/timer_support.h"
#include "addin/session/cls_qv_folders.h"
#include "addin/session/folder_item_handlers.h"
#include "addin/session/qv_folders_services.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/cls_general.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "addin/stores/test_support/status_cancel_fake.h"
#include "platform/automation/try.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/folder.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::session {
namespace {

// The discovery answers from a queue; each answer may first do something
// (set the root, press Cancel, raise).
class QvDiscoveryFake : public RootFolderDiscovery {
 public:
  // One scripted discovery result. `found` is what the discovery returns; `before` may be null and
  // otherwise runs inside the call, while StartQuorvel is still waiting for the answer.
  struct Answer {
    bool found;
    std::function<void()> before;
  };
  std::deque<Answer> answers;
  int calls = 0;
  // Answers are used up front to back, one for each call. With the queue empty the discovery
  // reports "not found", so a test must queue an answer for each search it expects to succeed.
  bool SetupQvSubFolders() override {
    ++calls;
    if (answers.empty()) return false;
    // The answer is copied and popped before its action runs, so an action that raises has still
    // used up its answer.
    Answer a = answers.front();
    answers.pop_front();
    if (a.before) a.before();
    return a.found;
  }
};

// The count shows whether a start got as far as loading the parameters. `during` lets a test
// change something, such as the cancel flag, in the middle of that load.
class QvParametersFake : public SystemParameterLoad {
 public:
  int loads = 0;
  std::function<void()> during;
  void LoadStartupParameters() override {
    ++loads;
    if (during) during();
  }
};

class QvFolderSetFake : public QvFolderSet {
 public:
  // Empty by default, so no folder class exists until a test adds one. The keys are compared with
  // their case, unlike the aliases kept by the folder object itself.
  std::map<std::string, Variant> classes;  // alias -> client folder
  bool HasFolderClass(const std::string& alias) override { return classes.count(alias) > 0; }
  // `at` throws std::out_of_range for an alias that is not in the map, so HasFolderClass has to be
  // asked first. GetFolderByAlias answers Nothing in the same case.
  Variant ClassFolder(const std::string& alias) override { return classes.at(alias); }
  Variant GetFolderByAlias(const std::string& alias) override {
    return classes.count(alias) ? classes.at(alias) : Variant::Nothing();
  }
  // Knows a single key; any other raises error 5, so a lookup of an unexpected system folder shows
  // up as an error and not as an empty alias.
  std::string SystemFolderAlias(const std::string& key) override {
    if (key != "Field Changes") Raise(5, "SystemFolderAliases", "no such key");
    return "Field Changes";
  }
};

using QvCancelFake = stores::test::CancelFlagFake;

// Counts the closes the folder object asks for itself. After a cancel the count must stay 0,
// because closing is then left to the caller.
class QvHubFake : public SessionHubClose {
 public:
  int closes = 0;
  void CloseAfterFailedStart() override { ++closes; }
};

class QvEventsFake : public FolderItemEvents {
 public:
  std::vector<std::string> heard;
  void Hear(const char* what, const Variant& item) {
    heard.push_back(std::string(what) + ":" + GetMember(item, "Subject").ToString());
  }
  void DocumentAdded(const Variant& item) override { Hear("Document", item); }
  void FieldChangeAdded(const Variant& item) override { Hear("FieldChange", item); }
  void PersonalAppointmentChanged(const Variant& item) override { Hear("Appointment", item); }
  void PersonalTaskChanged(const Variant& item) override { Hear("Task", item); }
  void DeletedItemAdded(const Variant& item) override { Hear("Deleted", item); }
  void SentItemAdded(const Variant& item) override { Hear("Sent", item); }
  // The handlers by id get no item to read a subject from, so the two ids are recorded instead, as
  // in "AppointmentById:E1,S1".
  void PersonalAppointmentChangedById(const std::string& entryId, const std::string& storeId) override {
    heard.push_back("AppointmentById:" + entryId + "," + storeId);
  }
  void PersonalTaskChangedById(const std::string& entryId, const std::string& storeId) override {
    heard.push_back("TaskById:" + entryId + "," + storeId);
  }
};

// clsGeneral's search windows, which these tests never open.
class QvSearchWindowsFake : public shell::SearchWindows {
 public:
  bool LoadVBForm(const Variant&, const Variant&, const std::string&, std::string&, Variant&) override {
    ADD_FAILURE() << "no search window is opened here";
    return false;
  }
};

class QvFoldersTest : public stores::test::StoreSessionTest {
 protected:
  // General is emptied before the log on and created afterwards from this fixture's own
  // neighbours, so the tests and the folder object work on the same clsGeneral.
  void SetUp() override {
    StoreSessionTest::SetUp();
    objects.General = nullptr;
    LogOn();
    general = shell::CreateGeneral(generalNeighbours, objects);
  }
  // Runs in the reverse order of the set-up: the folder object goes first, then General, and the
  // store session they both work on goes last.
  void TearDown() override {
    qvFolders.reset();
    shell::ReleaseGeneral(objects);
    StoreSessionTest::TearDown();
  }
  // The discovery's success: the root set, the active root recorded.
  std::function<void()> RootFound(const mapi::FolderPtr& folder) {
    // The folder is captured by value because the action runs later, inside StartQuorvel.
    // `qvFolders` is read through `this` at that moment, so the active root is recorded on the
    // fixture's own folder object and on no other.
    return [this, folder] {
      general->SetQuorvelFolder(OutlookFolder(folder));
      // Points the CDO session at the store that holds the root, so the info store and the root
      // agree when the start goes on.
      cdo->SetInfoStore(mapi::ToHex(folder->GetStore()->EntryId()));
      qvFolders->SetActiveRoot(OutlookFolder(folder));
    };
  }
  // Saves a new item into the mailbox's default folder of that number.
  void SaveInto(std::int32_t type, const std::string& subject) {
    // The item is added through the folder's Items collection and then saved, which is what lets a
    // followed folder hear of it. The tests use 3 for deleted items, 5 for sent items, 9 for the
    // calendar and 13 for tasks.
    Variant item = CallMember(GetMember(DefaultFolder(type), "Items"), "Add");
    LetMember(item, "Subject", Variant(subject));
    CallMember(item, "Save");
  }

  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  shell::ShellSession shell;
  // The members from here on are handed to one another in their initializers, and C++ initializes
  // them in the order of declaration. Moving one above something it is built from would hand on an
  // object that does not exist yet.
  stores::StoreFolders folders{context, classes};
  shell::SessionGeneralStores generalStores{objects, folders, classes, neighbours};
  QvSearchWindowsFake searchWindows;
  // The qualification is needed: this fixture declares its own `folderSet` further down, which
  // hides the base fixture's member of the same name.
  shell::FolderSetItemFolders itemFolders{StoreSessionTest::folderSet};
  shell::GeneralNeighbours generalNeighbours{tracer, objects, boxes,  status,        shell,
                                             generalStores, loaded, searchWindows, itemFolders};
  std::shared_ptr<clsGeneral> general;

  QvDiscoveryFake discovery;
  QvParametersFake parameters;
  QvFolderSetFake folderSet;
  QvCancelFake cancel;
  QvHubFake hub;
  QvEventsFake events;
  // The store answers are the session's real ones, over the fixture's stores, while the discovery,
  // parameters, folder set, cancel flag, hub and events around them are fakes.
  SessionQvFolderStores storeAnswers{objects, folders, classes};
  QvFoldersNeighbours qvNeighbours{tracer,  objects,    boxes,      status, cancel, translator,
                                   discovery, parameters, folderSet, storeAnswers, hub, events};
  // Held by a shared_ptr because some tests wrap it in a Variant and call its members by name.
  std::shared_ptr<clsQvFolders> qvFolders = std::make_shared<clsQvFolders>(qvNeighbours);
};

// Follows a whole start that succeeds: one discovery answer, one parameter load, then the four
// mailbox folders are followed. The saves afterwards show which kinds of event are passed on.
TEST_F(QvFoldersTest, AFirstStartFollowsTheMailboxFoldersAndHandsOnTheirEvents) {
  discovery.answers.push_back({true, RootFound(store.root)});
  EXPECT_TRUE(qvFolders->StartQuorvel());
  EXPECT_EQ(parameters.loads, 1);
  EXPECT_EQ(hub.closes, 0);
  EXPECT_TRUE(qvFolders->PersonalAppointmentItems().Followed());
  EXPECT_TRUE(qvFolders->PersonalTaskItems().Followed());
  EXPECT_TRUE(qvFolders->DeletedItems().Followed());
  EXPECT_TRUE(qvFolders->SentItems().Followed());
  EXPECT_FALSE(qvFolders->FieldChangeItems().Followed()) << "a named mailbox user";
  EXPECT_FALSE(qvFolders->DocumentItems().Followed()) << "the set has no Documents class";

  // Four items are saved but two events are expected: sent and deleted items report additions,
  // while the calendar and task folders report changes to existing items.
  SaveInto(5, "sent one");
  SaveInto(3, "deleted one");
  SaveInto(9, "meeting");
  SaveInto(13, "todo");
  EXPECT_EQ(events.heard, (std::vector<std::string>{"Sent:sent one", "Deleted:deleted one"}))
      << "new calendar and task items are no change";
  // Fetches the task saved above by its subject and saves it again; this second save is the change
  // that has to arrive as a task event.
  Variant task = CallMember(GetMember(DefaultFolder(13), "Items"), "Item", {Variant("todo")});
  LetMember(task, "Subject", Variant("todo changed"));
  CallMember(task, "Save");
  EXPECT_EQ(events.heard.back(), "Task:todo changed");
}

// No start is needed here, as the handlers are called directly. The second call is in lower case
// to show that names are matched without regard to case, and leaving out the store id raises 450,
// the error for a wrong number of arguments.
TEST_F(QvFoldersTest, TheChangeHandlersByIdAreReachedByName) {
  Variant folders{ObjectPtr(qvFolders)};
  CallMember(folders, "PersonalAppointmentItems_ItemChange", {Variant("E1"), Variant("S1")});
  CallMember(folders, "personaltaskitems_itemchange", {Variant("E2"), Variant("S2")});
  EXPECT_EQ(events.heard, (std::vector<std::string>{"AppointmentById:E1,S1", "TaskById:E2,S2"}));
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(folders, "PersonalTaskItems_ItemChange", {Variant("E3")}); }), 450);
}

TEST_F(QvFoldersTest, DocumentsAreFollowedOnlyWithTheirClass) {
  // The class has to be in the set before StartQuorvel, since the start decides which folders are
  // followed. Contacts merely serves as the folder behind the alias.
  folderSet.classes["Documents"] = OutlookFolder(store.System("Contacts"));
  discovery.answers.push_back({true, RootFound(store.root)});
  EXPECT_TRUE(qvFolders->StartQuorvel());
  ASSERT_TRUE(qvFolders->DocumentItems().Followed());
  // This message goes straight into the store and must not be heard. The item added through Items
  // below is, so the expected list has a single entry.
  mapi::testing::AddMessage(*store.System("Contacts"), "written elsewhere");
  Variant item = CallMember(GetMember(OutlookFolder(store.System("Contacts")), "Items"), "Add");
  LetMember(item, "Subject", Variant("a document"));
  CallMember(item, "Save");
  EXPECT_EQ(events.heard, (std::vector<std::string>{"Document:a document"}));
}

TEST_F(QvFoldersTest, AFailedFirstStartClosesTheSession) {
  // "Not found" without a cancel, and with no started session to fall back on, is the case in
  // which the folder object itself closes the session and shows the shutting-down line.
  discovery.answers.push_back({false, nullptr});
  EXPECT_FALSE(qvFolders->StartQuorvel());
  EXPECT_EQ(hub.closes, 1);
  EXPECT_EQ(status.line, kShuttingDownText);
  EXPECT_TRUE(status.visible);
  EXPECT_EQ(parameters.loads, 0);
  EXPECT_FALSE(qvFolders->SentItems().Followed());
}

// Sets the cancel flag at three points of the start. The first case also answers "not found", as a
// failed start does, yet the hub must not be closed: the cancel takes precedence.
TEST_F(QvFoldersTest, ACancelEndsTheStartWithoutClosingIt) {
  const struct {
    const char* when;
    std::function<void()> setUp;
    // The parameter loads expected: 0 when the cancel is seen before the load is reached, 1 when
    // it is pressed during the load.
    int loads;
  } cases[] = {
      {"in the discovery", [this] { discovery.answers.push_back({false, [this] { cancel.cancel = true; }}); }, 0},
      {"after the discovery",
       [this] {
         // Here the root is really found and set before the cancel, so the start has to look at
         // the flag again after a successful discovery.
         discovery.answers.push_back({true, [this] {
                                        RootFound(store.root)();
                                        cancel.cancel = true;
                                      }});
       },
       0},
      {"while the parameters load",
       [this] {
         discovery.answers.push_back({true, RootFound(store.root)});
         parameters.during = [this] { cancel.cancel = true; };
       },
       1},
  };
  for (const auto& c : cases) {
    // The previous case left the flag set and may have left a `during` action behind; without
    // these resets a later case would be cancelled at the wrong point.
    cancel.cancel = false;
    parameters.loads = 0;
    parameters.during = nullptr;
    c.setUp();
    EXPECT_FALSE(qvFolders->StartQuorvel()) << c.when;
    EXPECT_EQ(hub.closes, 0) << c.when << ": the caller closes it";
    EXPECT_EQ(parameters.loads, c.loads) << c.when;
  }
}

TEST_F(QvFoldersTest, AFailedSwitchGoesBackToThePreviousRoot) {
  discovery.answers.push_back({true, RootFound(store.root)});
  ASSERT_TRUE(qvFolders->StartQuorvel());
  // Marks the session as running, which makes the next StartQuorvel a switch of roots with a
  // previous root to return to, and not a first start.
  objects.SessionStarted = true;

  qvFolders->SetSwitch2QvFolder(OutlookFolder(store.fileRoot));
  // The root is moved to the target as a switch would do. If the retry below then sees the old
  // root, StartQuorvel itself must have put it back.
  general->SetQuorvelFolder(OutlookFolder(store.fileRoot));
  std::string rootSeenByRetry;
  discovery.answers.push_back({false, nullptr});
  // The second answer, for the retry, sets no root; it just notes which root General holds at that
  // moment. Both answers are used up by the one StartQuorvel call.
  discovery.answers.push_back(
      {true, [&] { rootSeenByRetry = GetMember(general->QuorvelFolder(), "EntryID").ToString(); }});
  EXPECT_TRUE(qvFolders->StartQuorvel()) << "the session runs on, on the previous root";
  EXPECT_EQ(rootSeenByRetry, mapi::ToHex(store.root->EntryId())) << "the discovery runs again on the previous root";
  EXPECT_EQ(GetMember(general->QuorvelFolder(), "EntryID").ToString(), mapi::ToHex(store.root->EntryId()));
  EXPECT_TRUE(qvFolders->Switch2QvFolder().IsNothing());
  EXPECT_EQ(status.line, SwitchingBackText("Quorvel", "Quorvel")) << "the store file's root is named so too";
  EXPECT_EQ(hub.closes, 0);

  // Neither the new root nor the previous one: the session closes.
  qvFolders->SetSwitch2QvFolder(OutlookFolder(store.fileRoot));
  // Two refusals, one for the new root and one for the previous. With both used up, StartQuorvel
  // returns false and asks the hub to close, which takes the count from 0 to 1.
  discovery.answers.push_back({false, nullptr});
  discovery.answers.push_back({false, nullptr});
  EXPECT_FALSE(qvFolders->StartQuorvel());
  EXPECT_EQ(hub.closes, 1);
  EXPECT_EQ(status.line, kShuttingDownText);
}

TEST_F(QvFoldersTest, AnErrorBeforeTheFoldersAreFollowedIsReported) {
  // The error is raised inside the discovery call, before any folder is followed. StartQuorvel
  // catches it, shows one box and returns false without closing the hub.
  discovery.answers.push_back({false, [] { Raise(5, "RootSearch", "broken"); }});
  EXPECT_FALSE(qvFolders->StartQuorvel());
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The prompt is made of the procedure, the error's source, its number and its description:
  // "StartQuorvel - RootSearch", then 5, a tab and "broken".
  EXPECT_EQ(boxes.shown[0].prompt, "StartQuorvel - RootSearch\n5\tbroken");
  EXPECT_EQ(hub.closes, 0);
}

// The store whose folder a followed Items collection belongs to.
std::string StoreOfFollowed(const FollowedItems& holder, const mapi::testing::StoreFixture& fixture) {
  // Gives a word and not a store, so a failed comparison is readable. An unfollowed holder is told
  // apart from one that holds something other than an Items collection.
  if (!holder.Followed()) return "none";
  auto items = std::dynamic_pointer_cast<outlook::Items>(holder.items.AsObject());
  if (!items) return "no Items";
  // The stores are compared by pointer identity, so the fixture's own store objects must be the
  // ones behind the followed folder.
  const mapi::StorePtr owner = items->Folder()->GetStore();
  return owner == fixture.file ? "file" : owner == fixture.mailbox ? "mailbox" : "other";
}

TEST_F(QvFoldersTest, APersonalFileWithoutANamedUserFollowsItsOwnFolders) {
  // The first three rows follow the file's own folders: a file root, the translation "Personal
  // Folders", and a user name that is empty or unknown. Each later row changes one condition, a
  // named user, another translation or a public root, and that alone moves the followed folders to
  // the mailbox and drops the field changes.
  const struct {
    const char* user;
    const char* root;  // "file" or "public"
    const char* provider;  // the translation of "Personal Folders"
    const char* deletedAndSent;
    bool fieldChanges;
  } cases[] = {
      {"", "file", "Personal Folders", "file", true},
      {"Unknown user", "file", "Personal Folders", "file", true},
      {"UNKNOWN", "file", "Personal Folders", "file", true},
      {"Alice Example", "file", "Personal Folders", "mailbox", false},
      {"", "file", "Dossiers personnels", "mailbox", false},
      {"", "public", "Personal Folders", "mailbox", false},
  };
  // The class is present for all rows, so whether field changes are followed depends on the row
  // and not on a missing folder.
  folderSet.classes["Field Changes"] = OutlookFolder(store.System("Contacts"));
  for (const auto& c : cases) {
    // CurrentUser's result is kept in a local entry, so the changed name takes effect through
    // SetCurrentUser below.
    mapi::AddressEntry user = store.profile->CurrentUser();
    user.name = c.user;
    store.profile->SetCurrentUser(user);
    // Changes the one text the rows vary and returns any other unchanged. It refers to the current
    // row and is replaced on each pass before the start.
    translator.translate = [&c](const std::string& text) {
      return text == "Personal Folders" ? std::string(c.provider) : text;
    };
    discovery.answers.push_back({true, RootFound(std::string(c.root) == "file" ? store.fileRoot : store.root)});
    // The same folder object is started again for each row, so the rows also check that an earlier
    // choice is replaced: the third row follows field changes, the fourth must have stopped.
    EXPECT_TRUE(qvFolders->StartQuorvel());
    const std::string label = std::string("user \"") + c.user + "\", root " + c.root + ", " + c.provider;
    EXPECT_EQ(StoreOfFollowed(qvFolders->DeletedItems(), store), c.deletedAndSent) << label;
    EXPECT_EQ(StoreOfFollowed(qvFolders->SentItems(), store), c.deletedAndSent) << label;
    EXPECT_EQ(qvFolders->FieldChangeItems().Followed(), c.fieldChanges) << label;
  }
}

// The expected text joins the kind of store that holds the root with the state of the connection:
// a root in the mailbox while offline gives "Mailbox-Offline".
TEST_F(QvFoldersTest, TheStoreLocationOfTheRoot) {
  const struct {
    const char* root;
    bool offline;
    const char* setupAs;
  } cases[] = {
      {"mailbox", false, "Mailbox-Online"}, {"mailbox", true, "Mailbox-Offline"},
      {"public", false, "Exch-Online"},     {"public", true, "Exch-Offline"},
      {"file", false, "PST-Online"},        {"file", true, "PST-Offline"},
  };
  // Created once, outside the loop, because two rows use it: the mailbox needs a root folder of
  // its own for this test.
  mapi::FolderPtr inMailbox = store.mailbox->Root()->CreateSubfolder("Quorvel", "IPF.Note");
  for (const auto& c : cases) {
    const std::string root = c.root;
    store.profile->SetOffline(c.offline);
    // Logs off and on again after the offline setting is changed, so each row is judged in a
    // session opened in that state.
    cdo->Logoff();
    LogOn();
    // Cleared so that the value checked below comes from this row's SetupQvLocation and not from
    // the row before.
    general->SetSetupAs("");
    const mapi::FolderPtr folder = root == "mailbox" ? inMailbox : root == "public" ? store.root : store.fileRoot;
    general->SetQuorvelFolder(OutlookFolder(folder));
    qvFolders->SetupQvLocation();
    EXPECT_EQ(general->SetupAs(), c.setupAs) << c.root << (c.offline ? " offline" : " online");
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QvFoldersTest, TheSyncButtonIsEnabledAfterASwitchOnly) {
  // Shows a folder so that there is an active explorer whose command bars the next lines can use.
  CallMember(DefaultFolder(6), "Display");
  Variant bar = CallMember(GetMember(CallMember(objects.Application, "ActiveExplorer"), "CommandBars"), "Add",
                           {Variant("Quorvel")});
  Variant sync = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(1)});
  LetMember(sync, "Tag", Variant("Sync"));
  // Starts disabled, so an enabled button at the end can come only from StartQuorvel.
  LetMember(sync, "Enabled", Variant(false));

  discovery.answers.push_back({true, RootFound(store.root)});
  ASSERT_TRUE(qvFolders->StartQuorvel());
  EXPECT_FALSE(GetMember(sync, "Enabled").ToBool()) << "at the first start the toolbar is not built yet";

  // The same call now counts as a switch. Its discovery succeeds at once with the file's root, and
  // the button is enabled on the way.
  objects.SessionStarted = true;
  discovery.answers.push_back({true, RootFound(store.fileRoot)});
  ASSERT_TRUE(qvFolders->StartQuorvel());
  EXPECT_TRUE(GetMember(sync, "Enabled").ToBool());
}

TEST_F(QvFoldersTest, FoldersKeptUnderAnAlias) {
  // The three spellings of the alias reach one entry. An alias that was never set raises error 5
  // instead of answering Nothing, and none of this needs a started session.
  qvFolders->LetQVfolder("Contacts", OutlookFolder(store.System("Contacts")));
  qvFolders->LetQVfolder("contacts", OutlookFolder(store.root));
  EXPECT_EQ(GetMember(qvFolders->QVfolder("CONTACTS"), "EntryID").ToString(), mapi::ToHex(store.root->EntryId()))
      << "a second let replaces the first";
  EXPECT_EQ(ErrorNumberOf([&] { qvFolders->QVfolder("Accounts"); }), 5);
  EXPECT_EQ(qvFolders->rsFavoritesFolders().AsObject()->TypeName(), "Recordset");
  Variant byName{ObjectPtr(qvFolders)};
  EXPECT_EQ(GetMember(byName, "QVfolder", {Variant("Contacts")}).AsObject()->TypeName(), "MAPIFolder");
}

// The folder object with the session's own handlers of its events: a mail
// the user sends reaches the sent-mail queue through the followed Sent Items,
// and the mail timer links it a second later.
class QvSentMailHeard : public SentMailLinking {
 public:
  std::vector<std::string> calls;
  // No links yet and an SMTP address present: these fixed answers let the mail go through to
  // filing and linking. The methods below record the order in which they are called.
  bool HasSystemLinks(const Variant&, bool) override { return false; }
  bool HasSMTPAddress(const Variant&) override { return true; }
  void FileSentMessage(const Variant& mail) override { Note("file", mail); }
  void LinkOutgoingEmail(const Variant& mail) override { Note("link", mail); }
  void CopyEmailToPublicFolder(const Variant& mail) override { Note("copy", mail); }

 private:
  void Note(const char* what, const Variant& mail) {
    calls.push_back(std::string(what) + ":" + GetMember(mail, "Subject").ToString());
  }
};

// One object fills several neighbour interfaces that the sent-mail path should not touch. Nearly
// every method raises error 91, so an unexpected use does not pass unnoticed; the prompt adds a
// test failure instead and returns 0.
class QvRecordsUnused : public FolderItemRecords, public stores::MessageSearch, public PublicCopies,
                        public CaptionedPrompt {
 public:
  Variant CdoMessageOf(const Variant&) override { Raise(91, "CdoMessageOf"); }
  std::string SearchKey(const Variant&) override { Raise(91, "SearchKey"); }
  Variant FindMessageByKeyField(const std::string&, const std::string&, const Variant&, bool, bool) override {
    Raise(91, "FindMessageByKeyField");
  }
  Variant MAPIFieldValue(const Variant&, const std::string&) override { Raise(91, "MAPIFieldValue"); }
  void SyncPublicCopy(const Variant&, bool, bool) override { Raise(91, "SyncPublicCopy"); }
  std::int32_t Ask(const std::string&, std::int32_t, const std::string&, const std::vector<std::string>&) override {
    ADD_FAILURE() << "no prompt expected";
    return 0;
  }
};

class QvPrefixFixed : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

class QvOpenNone : public runtime::OpenItems {
 public:
  // No item counts as open, and the reference argument is left as the caller set it.
  Variant WrapperOf(const Variant&, bool&) override { return Variant::Nothing(); }
};

class QvFoldersWithHandlersTest : public QvFoldersTest {
 protected:
  // This folder object is released before the base fixture takes down General and the store
  // session it works on.
  void TearDown() override {
    withHandlers.reset();
    QvFoldersTest::TearDown();
  }

  runtime::SessionState state;
  modWinAPI::UserActivity activity;
  runtime::test::FakeDeferredActionNeighbours above;
  runtime::test::FakeClientFolders clientFolders;
  // The one `above` object stands in for five of the neighbours.
  runtime::DeferredActionNeighbours timerNeighbours{objects, state, above, above, above, above, above, clientFolders};
  modTimer::TimerModule timers;
  QvSentMailHeard linking;
  QvRecordsUnused unused;
  QvPrefixFixed fieldPrefix;
  QvOpenNone openNone;
  // The queue is built before `handlers`, which takes it as its last argument. That is the route
  // of a sent mail: followed Sent Items, then the handlers, then this queue, then `linking` once
  // the timer fires.
  SentMailQueue sentMail{{{tracer, objects, state, status, translator, loaded, activity, timers, timerNeighbours, unused},
                          linking}};
  links::ItemLookupService lookup{tracer, objects};
  FolderItemHandlers handlers{
      {tracer, objects, boxes, fieldPrefix, folderSet, openNone, unused, unused, lookup, unused}, sentMail};
  // The same neighbours as the base fixture's, except for the last: the session's real handlers
  // take the place of the recording fake.
  QvFoldersNeighbours handlerNeighbours{tracer,    objects,    boxes,     status,       cancel, translator,
                                        discovery, parameters, folderSet, storeAnswers, hub,    handlers};
  std::shared_ptr<clsQvFolders> withHandlers = std::make_shared<clsQvFolders>(handlerNeighbours);
};

TEST_F(QvFoldersWithHandlersTest, ASentMailIsLinkedASecondAfterItReachesSentItems) {
  loaded.gsLinkOutgoingEMail = "On Send";
  // RootFound records the active root on the base fixture's `qvFolders`. The object started here
  // is `withHandlers`, so it needs its own SetActiveRoot call.
  discovery.answers.push_back({true, [this] {
                                 RootFound(store.root)();
                                 withHandlers->SetActiveRoot(OutlookFolder(store.root));
                               }});
  ASSERT_TRUE(withHandlers->StartQuorvel());
  Variant mail = CallMember(objects.Application, "CreateItem", {Variant::Long(0)});
  LetMember(mail, "Subject", Variant("news"));
  CallMember(GetMember(mail, "Recipients"), "Add", {Variant("bob@example.com")});
  CallMember(mail, "Send");
  // Send files the mail in Sent Items, and the event has already started the timer by the time
  // Send returns; the linking itself has not run yet.
  ASSERT_NE(sentMail.MailTimer(), nullptr) << "queued from the followed Sent Items";
  EXPECT_TRUE(linking.calls.empty());
  // Moves the fake loop on by 1000 milliseconds, the full delay. The mail is then filed before it
  // is linked, no public copy is made, and the timer is let go.
  env.Loop().Advance(1000);
  EXPECT_EQ(linking.calls, (std::vector<std::string>{"file:news", "link:news"}));
  EXPECT_EQ(sentMail.MailTimer(), nullptr);
}

}  // namespace
}  // namespace qv::session
