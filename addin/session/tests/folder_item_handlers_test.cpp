// The handlers of the followed folders' Items events over a store session:
// new field-change items and deleted contacts reach the outside engine (a
// fake registered as "QuorvelEA.Engine"), deleted personal tasks and
// appointments take their public copies with them, changed ones refresh
// them, and failures are reported or passed over as each handler says.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/links/item_lookup.h"
#include "addin/links/test_support/key_search_support.h"
#include "addin/parameters/language_session.h"
#include "addin/runtime/test_support/timer_support.h"
#include "addin/session/folder_item_handlers.h"
#include "addin/session/folder_item_services.h"
#include "addin/stores/mapi_message.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/item.h"

namespace qv::session {
namespace {

// The store session's own answers (the CDO message, the search key through
// MAPIUtils, a CDO field by name), each of which a test may make fail.
class ItemRecordsOverStore : public FolderItemRecords {
 public:
  // Both arguments are kept as references, so they have to outlive this object.
  ItemRecordsOverStore(const runtime::SessionObjects& objects, runtime::ItemIdentity& identity)
      : objects_(objects), identity_(identity) {}
  // Runs before the message is looked up. A test raises from it to make the CDO step fail; while
  // it is unset the real lookup runs.
  std::function<void()> messageFails;

  Variant CdoMessageOf(const Variant& item) override {
    if (messageFails) messageFails();
    std::string storeId;
    // The store id is an output the handlers' interface has no place for, so it is dropped here.
    return stores::OutlookMessage2MapiMessage(objects_, item, storeId);
  }
  std::string SearchKey(const Variant& item) override {
    // Asks the identity object the fixture passes in, `neighbours`, so a test that replaces
    // neighbours.searchKey changes what the handlers see too.
    return identity_.SearchKey(item);
  }
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override {
    // A field the message lacks gives an empty Variant and not an error, so a caller has to check
    // the value.
    return ValueOr([&] { return GetMember(GetMember(message, "Fields", {Variant(name)}), "Value"); }, Variant());
  }

 private:
  const runtime::SessionObjects& objects_;
  runtime::ItemIdentity& identity_;
};

class PublicCopiesFake : public PublicCopies {
 public:
  std::vector<std::string> calls;
  bool fails = false;
  // Writes the call as one text: the subject, then " sync" and " journal" for the flags that were
  // true. "task journal" therefore means doSync false and checkJournalEntry true. The call is
  // recorded before the failure is raised, so a refused copy is still listed.
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) override {
    calls.push_back(GetMember(item, "Subject").ToString() + (doSync ? " sync" : "") +
                    (checkJournalEntry ? " journal" : ""));
    if (fails) Raise(5, "SyncPublicCopy", "copy refused");
  }
};

class OpenItemsFake : public runtime::OpenItems {
 public:
  // Items are matched by subject alone, so a test has to give its items different subjects.
  std::vector<std::string> open;  // subjects open in a window
  Variant WrapperOf(const Variant& item, bool& entryIdOnly) override {
    // The caller has to pass false here; a lookup by EntryID only would fail the test.
    EXPECT_FALSE(entryIdOnly) << "looked up by search key as well";
    const std::string subject = GetMember(item, "Subject").ToString();
    for (const auto& s : open) {
      if (s == subject) return Variant(runtime::test::FakeWrapper::Make("clsAppointmentItem"));
    }
    return Variant::Nothing();
  }
};

class HandlerPrefix : public runtime::FieldPrefix {
 public:
  // Matches the field names Keyed() and its callers write, "qvSearchKey" and "qvRootFolder";
  // another prefix would leave those records unfound.
  std::string Prefix() override { return "qv"; }
};

class HandlerFolderSet : public QvFolderSet {
 public:
  std::map<std::string, Variant> folders;
  bool HasFolderClass(const std::string& alias) override { return folders.count(alias) > 0; }
  // Throws std::out_of_range for an unknown alias, unlike GetFolderByAlias, which gives Nothing,
  // so HasFolderClass has to be asked first.
  Variant ClassFolder(const std::string& alias) override { return folders.at(alias); }
  Variant GetFolderByAlias(const std::string& alias) override {
    return folders.count(alias) ? folders.at(alias) : Variant::Nothing();
  }
  std::string SystemFolderAlias(const std::string& key) override {
    // Any other system key raises, so a handler asking for the wrong one does not pass unnoticed.
    // The alias returned differs from the key: code using "Field Changes" itself as an alias would
    // find no folder.
    if (key != "Field Changes") Raise(5, "SystemFolderAliases");
    return "Changes Kept";
  }
};

class SentMailLinkingNone : public SentMailLinking {
 public:
  // Subjects of the mails passed to FileSentMessage; the other calls leave no trace.
  std::vector<std::string> filed;
  bool HasSystemLinks(const Variant&, bool) override { return false; }
  bool HasSMTPAddress(const Variant&) override { return false; }
  void FileSentMessage(const Variant& mail) override { filed.push_back(GetMember(mail, "Subject").ToString()); }
  void LinkOutgoingEmail(const Variant&) override {}
  void CopyEmailToPublicFolder(const Variant&) override {}
};

class PromptNever : public CaptionedPrompt {
 public:
  // Fails the test but still returns, so the handler runs on and later checks can add to the
  // picture.
  std::int32_t Ask(const std::string&, std::int32_t, const std::string&, const std::vector<std::string>&) override {
    ADD_FAILURE() << "no prompt expected";
    return 0;
  }
};

// Runs the real handlers over a store session, with fakes for the copies, the open windows and the
// engine. The members are built in the order they are declared and later ones take references to
// earlier ones, so a new member has to stand above those that use it.
class FolderItemHandlersTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    // The folders below are fetched through the session, so the log-on comes first.
    LogOn();
    // Makes store.root the root of the current folder set; the contact test uses store.fileRoot as
    // the root of another one.
    general->With("QuorvelFolder", OutlookFolder(store.root));
    folderSet.folders["Changes Kept"] = OutlookFolder(store.System("System"));
    folderSet.folders["Tasks"] = OutlookFolder(store.System("Tasks"));
    // The appointments' folder is the store's "Journals" folder, which is why the tests count
    // appointment copies there.
    folderSet.folders["Appointments"] = OutlookFolder(store.System("Journals"));
  }

  // The fake engine: every AddMessage is written down with its arguments.
  ScopedProgId RegisterEngine() {
    // The caller has to keep the result in a variable, since the registration lasts only as long
    // as that object. Each engine created writes into the same engineCalls, so calls are found
    // there whichever object took them.
    return ScopedProgId(kFieldChangeEngineProgId, [this] {
      auto engine = runtime::test::FakeObject::Make("Engine");
      engine->WithGetter("AddMessage", [this](Args& args) {
        engineCalls.push_back(args);
        return Variant();
      });
      return ObjectPtr(engine);
    });
  }
  Variant Deleted(const std::string& subject, const std::string& messageClass) {
    return SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::DeletedItems), subject, messageClass);
  }
  // Uses the same key source as the handlers, so a record made with this key is one they can find.
  std::string KeyOf(const Variant& item) { return neighbours.SearchKey(item); }
  // A message of `folder` whose "qvSearchKey" is `key`, with further text
  // fields.
  void Keyed(const mapi::FolderPtr& folder, const std::string& subject, const std::string& key,
             const std::map<std::string, std::string>& fields = {}) {
    // The key and the other fields are user properties of a plain message. They have to be set
    // before SaveChanges, or the stored message would lack them.
    auto message = mapi::testing::AddMessage(*folder, subject);
    mapi::testing::SetUserProperty(*message, "qvSearchKey", key);
    for (const auto& [name, value] : fields) mapi::testing::SetUserProperty(*message, name, value);
    message->SaveChanges();
  }
  // The text a sound record holds in "qvRootFolder": the root's EntryID and StoreID with one
  // semicolon between them.
  std::string RootText() {
    Variant root = OutlookFolder(store.root);
    return GetMember(root, "EntryID").ToString() + ";" + GetMember(root, "StoreID").ToString();
  }
  int CountIn(const mapi::FolderPtr& folder) {
    return GetMember(GetMember(OutlookFolder(folder), "Items"), "Count").ToLong();
  }

  modLanguage::UserLocale locale{"en_US"};
  modLanguage::LanguageSession language{locale, tracer};
  links::test::KeySearchParts keySearch{context, classes, language};
  ItemRecordsOverStore records{objects, neighbours};
  PublicCopiesFake copies;
  OpenItemsFake openItems;
  HandlerPrefix prefix;
  HandlerFolderSet folderSet;
  // One entry per AddMessage, holding its full argument list, so a test can check the number of
  // arguments as well as their values.
  std::vector<Args> engineCalls;

  // The parts from here to `prompt` serve only to build sentMail, the queue that SentItemAdded
  // hands its mail to.
  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  runtime::SessionState state;
  modWinAPI::UserActivity activity;
  runtime::test::FakeDeferredActionNeighbours above;
  runtime::test::FakeClientFolders clientFolders;
  runtime::DeferredActionNeighbours timerNeighbours{objects, state, above, above, above, above, above, clientFolders};
  modTimer::TimerModule timers;
  SentMailLinkingNone linking;
  PromptNever prompt;
  SentMailQueue sentMail{{{tracer, objects, state, status, translator, loaded, activity, timers, timerNeighbours, prompt},
                          linking}};
  links::ItemLookupService lookup{tracer, objects};
  // Declared last because it takes references to the parts above, sentMail included.
  FolderItemHandlers handlers{
      {tracer, objects, boxes, prefix, folderSet, openItems, records, keySearch.search, lookup, copies}, sentMail};
};

TEST_F(FolderItemHandlersTest, ANewFieldChangeItemGoesToTheEngineWithTheCdoSession) {
  auto engine = RegisterEngine();
  Variant item = SavedItem(store.System("System"), "a change");
  handlers.FieldChangeAdded(item);
  ASSERT_EQ(engineCalls.size(), 1u);
  ASSERT_EQ(engineCalls[0].size(), 2u);
  EXPECT_EQ(GetMember(engineCalls[0][0], "Subject").ToString(), "a change");
  // The type name tells the CDO message from the Outlook item: both have the same subject, so the
  // check before this one would pass for either.
  EXPECT_EQ(TypeNameOf(engineCalls[0][0]), "Message");
  // Compares the objects themselves: the engine has to get the session already logged on and not
  // one of its own.
  EXPECT_EQ(engineCalls[0][1].AsObject(), GetMember(runtime::ObjectOf(objects.CDO), "Session").AsObject());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderItemHandlersTest, FieldChangeItemsWithoutEngineOrMessageGoNowhereSilently) {
  // With no factory the ProgID cannot be created, as on a machine without the engine. The
  // registration further down takes the same ProgID over while this one is still in scope.
  ScopedProgId noEngine(kFieldChangeEngineProgId, nullptr);
  handlers.FieldChangeAdded(SavedItem(store.System("System"), "unheard"));
  handlers.FieldChangeAdded(Variant::Nothing());
  EXPECT_TRUE(boxes.shown.empty());
  auto engine = RegisterEngine();
  // Repeated with an engine present, so that the missing item alone is the reason for nothing
  // being sent.
  handlers.FieldChangeAdded(Variant::Nothing());
  EXPECT_TRUE(engineCalls.empty());
}

TEST_F(FolderItemHandlersTest, AFailureBeforeTheEngineIsReported) {
  auto engine = RegisterEngine();
  records.messageFails = [] { Raise(13, "OutlookMessage2MapiMessage", "Type mismatch"); };
  handlers.FieldChangeAdded(SavedItem(store.System("System"), "broken"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // A report reads: the handler's name, the error's source, then on a new line the number, a tab
  // and the description.
  EXPECT_EQ(boxes.shown[0].prompt, "oFieldChanges_ItemAdd - OutlookMessage2MapiMessage\n13\tType mismatch");
  EXPECT_TRUE(engineCalls.empty());
}

TEST_F(FolderItemHandlersTest, ADeletedContactIsReportedForRemovalOnlyWithASoundRecordOfThisRoot) {
  auto engine = RegisterEngine();
  // Each row is a record that may be kept for a deleted contact. A null function means no record
  // at all, while a function returning empty text means a record whose root field is empty.
  const struct {
    const char* what;
    std::function<std::string()> rootText;  // nullptr: no record
    bool reported;
  } cases[] = {
      {"a record of this root", [this] { return RootText(); }, true},
      {"a record with lower-case IDs", [this] { return vb::LCase(RootText()); }, true},
      {"no record", nullptr, false},
      {"an empty root text", [] { return std::string(); }, false},
      {"no separator", [this] { return GetMember(OutlookFolder(store.root), "EntryID").ToString(); }, false},
      {"two separators", [this] { return RootText() + ";x"; }, false},
      {"an empty first part", [this] { return ";" + GetMember(OutlookFolder(store.root), "StoreID").ToString(); },
       false},
      {"another folder set's root",
       [this] {
         // Well formed, with both ids in place, so only the comparison with the current root can
         // turn it down.
         Variant other = OutlookFolder(store.fileRoot);
         return GetMember(other, "EntryID").ToString() + ";" + GetMember(other, "StoreID").ToString();
       },
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engineCalls.clear();
    // A new contact for each row: records from earlier rows stay in the folder, and the contact's
    // own key keeps them from answering for this one.
    Variant contact = Deleted("Contact " + std::to_string(++n), "IPM.Contact");
    const std::string key = KeyOf(contact);
    // With an empty key nothing would be reported, and the rows that expect silence would pass for
    // the wrong reason.
    ASSERT_FALSE(key.empty());
    if (c.rootText) Keyed(store.System("System"), "record", key, {{"qvRootFolder", c.rootText()}});
    handlers.DeletedItemAdded(contact);
    if (!c.reported) {
      EXPECT_TRUE(engineCalls.empty());
      continue;
    }
    ASSERT_EQ(engineCalls.size(), 1u);
    const Args& a = engineCalls[0];
    ASSERT_EQ(a.size(), 5u);
    // The ids are expected as the record spells them. For the lower-case row the engine gets
    // lower-case ids, although the comparison with the root ignores case.
    const auto parts = vb::Split(c.rootText(), ";");
    EXPECT_EQ(a[0].ToString(), key);
    EXPECT_EQ(a[1].AsObject(), GetMember(runtime::ObjectOf(objects.CDO), "Session").AsObject());
    EXPECT_EQ(a[2].ToString(), kEngineRemoveAction);
    EXPECT_EQ(a[3].ToString(), parts[0]);
    EXPECT_EQ(a[4].ToString(), parts[1]);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Covers both kinds with one body. Each folder holds the item's copy and a message with a foreign
// key, so removing by anything but the key would show up.
TEST_F(FolderItemHandlersTest, ADeletedPersonalTaskOrAppointmentTakesItsPublicCopyAlong) {
  const struct {
    const char* messageClass;
    const char* folder;
  } cases[] = {{"IPM.Task", "Tasks"}, {"IPM.Appointment", "Journals"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messageClass);
    auto folder = store.System(c.folder);
    Variant withCopy = Deleted("with copy", c.messageClass);
    Variant without = Deleted("without", c.messageClass);
    Keyed(folder, "the public copy", KeyOf(withCopy));
    Keyed(folder, "someone else's", "00FF");
    const int before = CountIn(folder);
    // An item without a public copy goes first and has to leave the count alone. The item with a
    // copy then lowers it by exactly one.
    handlers.DeletedItemAdded(without);
    EXPECT_EQ(CountIn(folder), before);
    handlers.DeletedItemAdded(withCopy);
    EXPECT_EQ(CountIn(folder), before - 1);
    // The count cannot tell which message went, so the copy is also searched for by its subject.
    EXPECT_TRUE(GetMember(GetMember(OutlookFolder(folder), "Items"), "Find", {Variant("[Subject] = 'the public copy'")})
                    .IsNothing());
  }
}

TEST_F(FolderItemHandlersTest, WhatElseReachesDeletedItemsIsLeftAlone) {
  auto engine = RegisterEngine();
  for (const char* messageClass : {"IPM.StickyNote", "IPM.Post", "IPM.Activity", "IPM.Note"}) {
    SCOPED_TRACE(messageClass);
    Variant item = Deleted(messageClass, messageClass);
    // Copies in both folders and a sound contact record are laid out under the item's key, so
    // nothing but the message class can hold the handler back.
    for (const char* folder : {"Tasks", "Journals"}) Keyed(store.System(folder), "copy", KeyOf(item));
    Keyed(store.System("System"), "record", KeyOf(item), {{"qvRootFolder", RootText()}});
    const int tasks = CountIn(store.System("Tasks"));
    const int appointments = CountIn(store.System("Journals"));
    handlers.DeletedItemAdded(item);
    EXPECT_EQ(CountIn(store.System("Tasks")), tasks);
    EXPECT_EQ(CountIn(store.System("Journals")), appointments);
  }
  EXPECT_TRUE(engineCalls.empty());
}

TEST_F(FolderItemHandlersTest, AMeetingUpdateInDeletedItemsIsIgnoredWhateverItsClass) {
  auto engine = RegisterEngine();
  // The classes the handler acts on in the tests above, again with matching copies and a record in
  // place.
  for (const char* messageClass : {"IPM.Task", "IPM.Contact", "IPM.Appointment"}) {
    SCOPED_TRACE(messageClass);
    auto message = mapi::testing::AddMessage(*store.mailbox->GetDefaultFolder(mapi::DefaultFolder::DeletedItems),
                                             "Updated: plan", messageClass);
    // The subject prefix is what sets these items apart from the deleted ones above. Deleted()
    // offers no way to set it, so the message is built by hand and wrapped as an Outlook item
    // afterwards.
    message->Set(mapi::PropTag{kPR_SUBJECT_PREFIX}, mapi::PropValue::String("Updated: "));
    message->SaveChanges();
    Variant item(client->WrapMessage(message));
    const std::string key = KeyOf(item);
    Keyed(store.System("Tasks"), "copy", key);
    Keyed(store.System("Journals"), "copy", key);
    Keyed(store.System("System"), "record", key, {{"qvRootFolder", RootText()}});
    const int tasks = CountIn(store.System("Tasks"));
    const int appointments = CountIn(store.System("Journals"));
    handlers.DeletedItemAdded(item);
    EXPECT_EQ(CountIn(store.System("Tasks")), tasks);
    EXPECT_EQ(CountIn(store.System("Journals")), appointments);
  }
  EXPECT_TRUE(engineCalls.empty());
}

TEST_F(FolderItemHandlersTest, ADeletedContactWithoutSearchKeyOrEngineCausesNothing) {
  Variant contact = Deleted("Ann", "IPM.Contact");
  // The record is sound, so in the first half only the missing engine stops the report.
  Keyed(store.System("System"), "record", KeyOf(contact), {{"qvRootFolder", RootText()}});
  {
    ScopedProgId noEngine(kFieldChangeEngineProgId, nullptr);
    handlers.DeletedItemAdded(contact);
  }
  auto engine = RegisterEngine();
  // Replaced only after the record was written, because Keyed() above needed the real key. The
  // engine is registered by now, so the empty key is the one thing missing.
  neighbours.searchKey = [](const Variant&) { return std::string(); };
  handlers.DeletedItemAdded(contact);
  EXPECT_TRUE(engineCalls.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderItemHandlersTest, ChangedPersonalAppointmentsAndTasksRefreshTheirPublicCopies) {
  Variant meeting = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Calendar), "meeting",
                              "IPM.Appointment");
  Variant openMeeting = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Calendar), "open meeting",
                                  "IPM.Appointment");
  Variant task = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks), "task", "IPM.Task");
  Variant openTask = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks), "open task", "IPM.Task");
  // Marks one item of each kind as open in a window, to show that the two handlers treat that case
  // differently.
  openItems.open = {"open meeting", "open task"};
  handlers.PersonalAppointmentChanged(meeting);
  handlers.PersonalAppointmentChanged(openMeeting);
  handlers.PersonalTaskChanged(task);
  handlers.PersonalTaskChanged(openTask);
  // Four changes give three calls: "open meeting" is skipped and "open task" is not. No entry has
  // " sync", so doSync was false, and only the task calls ask for the journal check.
  EXPECT_EQ(copies.calls, (std::vector<std::string>{"meeting", "task journal", "open task journal"}))
      << "an appointment open in a window is left to its wrapper; a task never is";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderItemHandlersTest, APublicCopyThatCannotBeRefreshedIsReported) {
  copies.fails = true;
  handlers.PersonalAppointmentChanged(
      SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Calendar), "m", "IPM.Appointment"));
  handlers.PersonalTaskChanged(SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks), "t", "IPM.Task"));
  // Two boxes, because each handler reports under its own name and the first failure does not keep
  // the second handler from running.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].prompt, "oPersonalAppointmentItems_ItemChange - SyncPublicCopy\n5\tcopy refused");
  EXPECT_EQ(boxes.shown[1].prompt, "oPersonalTaskItems_ItemChange - SyncPublicCopy\n5\tcopy refused");
}

TEST_F(FolderItemHandlersTest, TheChangeHandlersByIdFindTheirItemOrDoNothing) {
  Variant meeting = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Calendar), "by id",
                              "IPM.Appointment");
  Variant task = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks), "task by id", "IPM.Task");
  // The StoreID is read from the item's parent folder and passed along with the EntryID, as the
  // pair the lookup needs.
  handlers.PersonalAppointmentChangedById(GetMember(meeting, "EntryID").ToString(),
                                              GetMember(GetMember(meeting, "Parent"), "StoreID").ToString());
  handlers.PersonalTaskChangedById(GetMember(task, "EntryID").ToString(),
                                       GetMember(GetMember(task, "Parent"), "StoreID").ToString());
  // Ids that lead to no item, and empty ones below, have to end quietly: no refresh and no message
  // box.
  handlers.PersonalTaskChangedById("00", "11");
  handlers.PersonalAppointmentChangedById("", "");
  EXPECT_EQ(copies.calls, (std::vector<std::string>{"by id", "task by id journal"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderItemHandlersTest, NewSentMailGoesToTheQueueAndNewDocumentsNowhere) {
  // With linking switched off the mail is still filed, which leaves its subject in linking.filed.
  loaded.gsLinkOutgoingEMail = "No";
  Variant sent = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::SentItems), "sent");
  handlers.SentItemAdded(sent);
  EXPECT_EQ(linking.filed, std::vector<std::string>{"sent"});
  // Registered before the document arrives, so a call to the engine would be recorded and fail the
  // check below.
  auto engine = RegisterEngine();
  handlers.DocumentAdded(SavedItem(store.System("Documents"), "doc"));
  EXPECT_TRUE(engineCalls.empty());
  EXPECT_TRUE(copies.calls.empty());
}

}  // namespace
}  // namespace qv::session
