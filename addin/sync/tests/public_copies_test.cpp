// The public copies of personal appointments and tasks, over a profile's
// two stores (the user's own Calendar and Tasks, the set's "Appointments"
// and "Tasks"), with the links, the parameters and the rights as fakes.
#include "addin/sync/public_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"

namespace qv::sync {
namespace {

// An absent property reads as an empty string, so callers can't tell it from one that is present
// but empty.
std::string CopyUserProp(const Variant& item, const std::string& name) {
  const Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
  return found.HoldsObject() ? GetMember(found, "Value").ToString() : std::string();
}

// The two maps have opposite defaults for an alias no test has set: copying for a user only is
// off, linking recipients is on.
class CopySettingsFake : public PublicCopySettings {
 public:
  std::map<std::string, bool> forUserOnly;
  std::map<std::string, bool> linkRecipients;
  std::string location = "Exchange";
  // Indexing a std::map adds a missing alias with false, which is the default wanted here.
  bool CopyForUserOnly(const std::string& alias) override { return forUserOnly[alias]; }
  bool LinkRecipients(const std::string& alias) override {
    // Needs the count first, since plain indexing would give false for an alias not set.
    return linkRecipients.count(alias) ? linkRecipients[alias] : true;
  }
  std::string UsersAlias() override { return "Users"; }
  std::string StoreLocation() override { return location; }
  std::string FieldPrefix() override { return "qv"; }
};

// The user as seen by the owner tests. owner is empty, so a task belongs to nobody by default;
// calendarId is filled in by SetUp, and a test that writes another value there puts every
// appointment outside the user's own Calendar.
class CopyPeopleFake : public PublicCopyPeople {
 public:
  std::string name = "Alice Example";
  std::string address = "alice@quorvel.test";
  std::string owner;
  std::string calendarId;
  std::string CurrentUserName() override { return name; }
  std::string CurrentUserAddress() override { return address; }
  std::string SentRepresentingName(const Variant&) override { return {}; }
  std::string TaskOwner(const Variant&) override { return owner; }
  std::string DefaultCalendarId() override { return calendarId; }
};

// Contacts by address in each alias; links as the client's Links.
class CopyLinksFake : public PublicCopyLinks {
 public:
  std::map<std::string, Variant> contacts;  // "<alias>|<address>"
  // Each lookup in order, hits and misses alike. An empty list proves that a run stopped before it
  // looked at recipients.
  std::vector<std::string> asked;
  // Called before a link is added, which puts a test inside a run that is still going on; the
  // tests of nested calls start their second Sync from here.
  std::function<void()> onLink;
  bool systemLinks = true;
  int rebuilt = 0;
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    asked.push_back(alias + "|" + address);
    auto it = contacts.find(alias + "|" + address);
    return it == contacts.end() ? Variant::Nothing() : it->second;
  }
  void Link(const Variant& item, const Variant& found) override {
    if (onLink) onLink();
    CallMember(GetMember(item, "Links"), "Add", {found});
  }
  // One answer for all items, whatever their links are, so a test can force the "no link into the
  // set" stop on an item that was linked.
  bool HasSystemLinks(const Variant&, bool) override { return systemLinks; }
  void UpdateQvLinks(const Variant&) override { ++rebuilt; }
  std::string FieldText(const Variant& item, const std::string& name) override { return CopyUserProp(item, name); }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    // Looked up first so that a second write changes the value instead of adding another property.
    // Nothing is saved here: the caller must call Save on the item.
    Variant prop = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    if (!prop.HoldsObject())
      prop = CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(1)});
    LetMember(prop, "Value", Variant(value));
  }
};

// publicFolder governs two answers at once: while it is Nothing no folder counts as public, and
// once it is set every folder does and resolves to it.
class CopyFoldersFake : public PublicCopyFolders {
 public:
  std::map<std::string, Variant> byAlias;
  std::map<std::string, std::string> aliasById;
  std::set<std::string> undeletable;  // subjects the user may not delete
  // In place of the online public folder, when set.
  Variant publicFolder = Variant::Nothing();
  Variant FolderByAlias(const std::string& alias) override {
    auto it = byAlias.find(alias);
    return it == byAlias.end() ? Variant::Nothing() : it->second;
  }
  // Keyed by EntryID. A folder that was not entered gets an empty alias, so it is neither "Users"
  // nor "Contacts".
  std::string AliasOfFolder(const Variant& folder) override { return aliasById[GetMember(folder, "EntryID").ToString()]; }
  bool IsPublicStore(const Variant&) override { return publicFolder.HoldsObject(); }
  Variant PublicFolder(const Variant&) override { return publicFolder; }
  bool MayDelete(const Variant& item) override { return !undeletable.count(GetMember(item, "Subject").ToString()); }
};

// The same wrapper is given for any item. Nothing means that no window is open, and the flag
// argument is left as it came.
class CopyOpenWindowsFake : public runtime::OpenItems {
 public:
  Variant wrapper = Variant::Nothing();
  Variant WrapperOf(const Variant&, bool&) override { return wrapper; }
};

class CopyLookupFake : public runtime::ItemLookup {
 public:
  explicit CopyLookupFake(const runtime::SessionObjects& objects) : objects_(objects) {}
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    // An id the client can't open raises an error there; it is turned into Nothing, so the caller
    // sees an item not found.
    return ValueOr(
        [&] {
          const Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
          return CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(storeId)});
        },
        Variant::Nothing());
  }

 private:
  // A reference, because the fixture builds this object before SetUp has started the client;
  // Application is read afresh at each call.
  const runtime::SessionObjects& objects_;
};

// The key-field search over the client folder's items: PR_SEARCH_KEY for
// the tag, the user property for a name. `folder` stands in for a target
// folder that is no client folder.
class CopySearchFake : public stores::MessageSearch {
 public:
  CopySearchFake(runtime::ItemIdentity& identity, CopyLinksFake& links) : identity_(identity), links_(links) {}
  Variant folder = Variant::Nothing();
  Variant FindMessageByKeyField(const std::string&, const std::string&, const Variant&, bool, bool) override {
    return Variant::Nothing();
  }
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& target, bool,
                                 bool) override {
    // Hits go into a collection of their own, so a caller can delete them from the folder without
    // shifting the positions of a list it is still walking.
    auto found = Collection::Create();
    // The override wins over the folder asked for. It is needed when the target is a fake without
    // Items while the earlier copies lie in a real folder.
    const Variant items = GetMember(folder.HoldsObject() ? folder : target, "Items");
    const long count = GetMember(items, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(i)});
      // Any field name other than the search-key tag reads qvSearchKey, whatever name was passed,
      // so a wrong field name would go unnoticed here.
      const std::string key =
          keyField == stores::kKeySearchKey ? identity_.SearchKey(item) : links_.FieldText(item, "qvSearchKey");
      if (key == value.ToString()) found->Add(item);
    }
    return Variant(ObjectPtr(found));
  }

 private:
  runtime::ItemIdentity& identity_;
  CopyLinksFake& links_;
};

// Joins the fakes to one PublicCopies over two real folders for appointments and two for tasks.
// SetUp can be called again after TearDown, which the table tests do for each row; changes a row
// makes to the fakes must therefore follow it.
class PublicCopiesTest : public stores::test::StoreSessionTest {
 public:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
    // The fakes as at first: the tables of cases set up again for each row.
    windows.wrapper = Variant::Nothing();
    neighbours.safeItem = nullptr;
    // Assigned in place, not replaced by new objects: the search holds a reference to links, and
    // that reference has to stay good over all rows.
    links = CopyLinksFake();
    folders = CopyFoldersFake();
    settings = CopySettingsFake();
    people = CopyPeopleFake();
    search.folder = Variant::Nothing();
    // The stops are told apart only by their trace points, so without logging Traced would find
    // nothing.
    tracer.LoggingOn = true;
    // Each row of a table reads its own trace.
    modQVL::DeleteExecutionLog();
    calendar = DefaultFolder(9);
    tasks = DefaultFolder(13);
    // Makes the Calendar count as the user's own, so the owner test passes unless a test changes
    // this id.
    people.calendarId = GetMember(calendar, "EntryID").ToString();
    appointments = OutlookFolder(store.root->CreateSubfolder("Appointments", "IPF.Appointment"));
    publicTasks = OutlookFolder(store.System("Tasks"));
    folders.byAlias["Appointments"] = appointments;
    folders.byAlias["Tasks"] = publicTasks;
    const Variant contactsFolder = OutlookFolder(store.System("Contacts"));
    bea = CallMember(GetMember(contactsFolder, "Items"), "Add", {});
    LetMember(bea, "FullName", Variant("Bea Link"));
    CallMember(bea, "Save");
    // Found only under the alias "Contacts": asking for the same address under "Users" gives
    // Nothing. That lets a test choose by address alone whether an item is linked to a contact or
    // to a user.
    links.contacts["Contacts|bea@example.com"] = bea;
    const Variant usersFolder = OutlookFolder(store.System("System")->Subfolders().front());
    // Tells into which folder a link leads. An item whose one link goes to "Users" is the special
    // case governed by CopyForUserOnly.
    folders.aliasById[GetMember(usersFolder, "EntryID").ToString()] = "Users";
    folders.aliasById[GetMember(contactsFolder, "EntryID").ToString()] = "Contacts";
    user = CallMember(GetMember(usersFolder, "Items"), "Add", {});
    LetMember(user, "FullName", Variant("Quorvel User"));
    CallMember(user, "Save");
    links.contacts["Users|user@example.com"] = user;
  }

  // A saved item of the folder with those recipients.
  Variant NewItem(const Variant& folder, const std::string& subject, const std::vector<std::string>& to) {
    Variant item = CallMember(GetMember(folder, "Items"), "Add", {});
    LetMember(item, "Subject", Variant(subject));
    for (const auto& address : to) CallMember(GetMember(item, "Recipients"), "Add", {Variant(address)});
    CallMember(item, "Save");
    return item;
  }
  static std::vector<std::string> Subjects(const Variant& folder) {
    std::vector<std::string> out;
    const Variant items = GetMember(folder, "Items");
    // The client counts items from 1. The subjects come in the folder's order, so a test with two
    // copies sorts or counts them.
    for (long i = 1; i <= GetMember(items, "Count").ToLong(); ++i)
      out.push_back(GetMember(CallMember(items, "Item", {Variant::Long(i)}), "Subject").ToString());
    return out;
  }
  // Expects a folder that is not empty; the tests use it where one copy has just been proved to be
  // there.
  static Variant First(const Variant& folder) { return CallMember(GetMember(folder, "Items"), "Item", {Variant::Long(1)}); }
  bool Sync(const Variant& item, bool& doSync) { return copies.Sync(item, doSync); }
  bool Sync(const Variant& item) {
    bool doSync = false;
    return copies.Sync(item, doSync);
  }
  // Reads the file again at each call, so it includes what the latest Sync wrote. SetUp deletes
  // the file, which keeps one row's points out of the next.
  std::string Log() const {
    std::ifstream in(modQVL::ExecutionLogPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A substring test: a point whose name begins another's would be found there too.
  // "SyncPublicCopy_1" would match a log that holds only "SyncPublicCopy_10", while
  // "SyncPublicCopy_1c" would not.
  bool Traced(const std::string& point) const { return Log().find(point) != std::string::npos; }

  CopySettingsFake settings;
  CopyPeopleFake people;
  CopyLinksFake links;
  CopyFoldersFake folders;
  CopyOpenWindowsFake windows;
  CopyLookupFake lookup{objects};
  // Takes a reference to links, so it must stay declared after it; members are built in the order
  // of their declaration.
  CopySearchFake search{neighbours, links};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  // Declared after everything it is given, for the same reason, and kept for the whole test, so
  // the busy flag and the fakes are shared by all calls of one test.
  PublicCopies copies{{tracer, objects, settings, people, links, folders, neighbours, lookup, windows, search, status,
                       translator, boxes}};
  Variant calendar, tasks, appointments, publicTasks, bea, user;
};

TEST_F(PublicCopiesTest, AnAppointmentWithAContactAmongItsRecipientsIsLinkedAndGetsOneCopy) {
  const Variant item = NewItem(calendar, "Review", {"bea@example.com"});
  bool doSync = false;
  // The return value is false even though a copy is made; whether the item was to be copied is
  // told by doSync.
  EXPECT_FALSE(Sync(item, doSync));
  EXPECT_TRUE(doSync);
  EXPECT_EQ(GetMember(GetMember(item, "Links"), "Count").ToLong(), 1);
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Review"});
  EXPECT_EQ(Subjects(calendar), std::vector<std::string>{"Review"}) << "no copy stays beside the item";
  const std::string key = neighbours.SearchKey(item);
  ASSERT_FALSE(key.empty());
  // The copy carries the item's search key in a user property. That is how the next run finds it
  // again, since the copy is an item of its own.
  EXPECT_EQ(CopyUserProp(First(appointments), "qvSearchKey"), key);
  EXPECT_EQ(links.rebuilt, 1);
  EXPECT_EQ(status.line, "Searching for Quorvel Recipients...");
  EXPECT_FALSE(status.loaded) << "the status window is unloaded again";

  // Changed and copied again: still one copy; made private: none.
  LetMember(item, "Location", Variant("Room 4"));
  // Saved before each further run, so that the copy is taken from the changed item.
  CallMember(item, "Save");
  Sync(item);
  // One subject, with the new location: the old copy was replaced, not joined by a second.
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Review"});
  EXPECT_EQ(GetMember(First(appointments), "Location").ToString(), "Room 4");
  // 2 is the client's value for private. The copy made above has to go, so the run must get as far
  // as its search for earlier copies before it stops.
  LetMember(item, "Sensitivity", Variant::Long(2));
  CallMember(item, "Save");
  Sync(item);
  EXPECT_TRUE(Subjects(appointments).empty());
  EXPECT_TRUE(Traced("SyncPublicCopy_10"));
}

TEST_F(PublicCopiesTest, ATaskGetsItsCopyInTheSetsTasks) {
  const Variant task = NewItem(tasks, "Call back", {});
  // The link is made by hand and there are no recipients: an item linked already needs no address
  // to be copied.
  CallMember(GetMember(task, "Links"), "Add", {bea});
  CallMember(task, "Save");
  Sync(task);
  EXPECT_EQ(Subjects(publicTasks), std::vector<std::string>{"Call back"});
  EXPECT_EQ(Subjects(tasks), std::vector<std::string>{"Call back"});
}

// Each stop leaves an earlier copy as the run has it: kept before the
// search for earlier copies, removed after it.
TEST_F(PublicCopiesTest, TheStopsWithTheirTracePoints) {
  // setUp changes the fakes and returns the item to sync; point is the trace the stop must leave.
  // Only the private row loses its earlier copy.
  const struct {
    const char* name;
    std::function<Variant()> setUp;
    const char* point;
    bool earlierCopyStays;
  } rows[] = {
      {"a mail",
       [this] { return SavedItem(store.mailbox->Root(), "Note"); }, "SyncPublicCopy_2", true},
      {"an appointment open in a window",
       [this] {
         windows.wrapper = Variant(ObjectPtr(runtime::test::FakeObject::Make("clsAppointmentItem")));
         return NewItem(calendar, "Review", {"bea@example.com"});
       },
       "SyncPublicCopy_5", true},
      {"a task open in its owner's window",
       [this] {
         windows.wrapper = Variant(ObjectPtr(runtime::test::FakeObject::Make("clsTaskItem")));
         // The open window alone is not the whole condition this row sets up: the task's owner is
         // also made the current user.
         people.owner = people.name;
         return NewItem(tasks, "Review", {"bea@example.com"});
       },
       "SyncPublicCopy_4", true},
      {"recipients outside the system",
       [this] { return NewItem(calendar, "Review", {"nobody@example.com"}); }, "SyncPublicCopy_6",
       true},
      {"no link into the set",
       [this] {
         // The recipient is still known, so the run passes the check before it and stops at this
         // one, leaving point 7 and not 6.
         links.systemLinks = false;
         return NewItem(calendar, "Review", {"bea@example.com"});
       },
       "SyncPublicCopy_7", true},
      {"no target folder",
       [this] {
         folders.byAlias.erase("Appointments");
         return NewItem(calendar, "Review", {"bea@example.com"});
       },
       "SyncPublicCopy_8", true},
      {"an appointment someone else sent, outside the Calendar",
       [this] {
         people.calendarId = "another";
         Variant item = NewItem(calendar, "Review", {"bea@example.com"});
         // Every sender field names someone else, and the id set above puts the item outside the
         // user's Calendar. Both are needed: the other tests leave the id alone and their items
         // count as the user's own.
         neighbours.safeItem = [](const Variant&, bool&) {
           auto fake = runtime::test::FakeObject::Make("SafeAppointmentItem");
           fake->WithGetter("Fields", [](Args& a) {
             return Variant(a[0].ToLong() == kPrSenderName ? "Carl Other" : "carl@other.example");
           });
           fake->With("Recipients", Variant(ObjectPtr(Collection::Create())));
           return Variant(ObjectPtr(fake));
         };
         return item;
       },
       "SyncPublicCopy_1c", true},
      {"private", [this] {
         Variant item = NewItem(calendar, "Review", {"bea@example.com"});
         LetMember(item, "Sensitivity", Variant::Long(2));
         CallMember(item, "Save");
         return item;
       },
       "SyncPublicCopy_10", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    const Variant item = row.setUp();
    // An earlier copy, as a run makes it.
    const std::string key = neighbours.SearchKey(item);
    // Decided by message class, so a mail, which has no target folder of its own, gets its earlier
    // copy among the appointments.
    const bool task = GetMember(item, "MessageClass").ToString().rfind("IPM.Task", 0) == 0;
    const Variant target = task ? publicTasks : appointments;
    Variant earlier = CallMember(CallMember(item, "Copy"), "Move", {target});
    // A subject of its own tells this copy from one the run might make: a fresh copy would be
    // called "Review", so the exact list also proves that none was added.
    LetMember(earlier, "Subject", Variant("Earlier"));
    links.WriteUserProperty(earlier, "qvSearchKey", key);
    CallMember(earlier, "Save");
    EXPECT_FALSE(Sync(item));
    EXPECT_TRUE(Traced(row.point)) << Log();
    // The whole list is compared. {"Earlier"} means neither removed nor joined by a new copy, and
    // an empty list means removed without a replacement.
    EXPECT_EQ(Subjects(target), row.earlierCopyStays ? std::vector<std::string>{"Earlier"} : std::vector<std::string>{});
    // Each stop must give the busy flag back, or every later call on the same object would be
    // refused.
    EXPECT_FALSE(copies.Busy());
  }
}

// The owner test: an appointment someone else sent, outside the user's own
// Calendar, is left alone unless the store location is a personal folders
// file or the user's name is an unresolved Exchange name.
TEST_F(PublicCopiesTest, TheOwnerTestOfAnAppointmentSentBySomeoneElse) {
  // The first row is the base case; the other two each change one value and must turn the refusal
  // into a copy. The name in the third row is an Exchange distinguished name, recognisable by its
  // "/O=" form.
  const struct {
    const char* location;
    const char* userName;
    bool copied;
  } rows[] = {
      {"Exchange", "Alice Example", false},
      {"PST", "Alice Example", true},
      {"Exchange", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ALICE", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.location) + " " + row.userName);
    TearDown();
    SetUp();
    settings.location = row.location;
    people.name = row.userName;
    people.calendarId = "another";
    const Variant item = NewItem(calendar, "Sent to me", {"bea@example.com"});
    // The sender's fields as someone else's mail has them; its recipients
    // the item's own.
    neighbours.safeItem = [](const Variant& of, bool&) {
      Variant real(CreateObject("Redemption.SafeAppointmentItem"));
      LetMember(real, "Item", of);
      auto fake = runtime::test::FakeObject::Make("SafeAppointmentItem");
      fake->WithGetter("Fields", [](Args& a) {
        return Variant(a[0].ToLong() == kPrSenderName ? "Carl Other" : "carl@other.example");
      });
      fake->With("Recipients", GetMember(real, "Recipients"));
      return Variant(ObjectPtr(fake));
    };
    Sync(item);
    EXPECT_EQ(Subjects(appointments).size(), row.copied ? 1U : 0U);
    // Checked in both directions: the point must be there on a refusal and absent when the copy is
    // made, so an empty folder can't be explained by some other stop.
    EXPECT_EQ(Traced("SyncPublicCopy_1c"), !row.copied);
  }
}

TEST_F(PublicCopiesTest, AnItemNeverSavedOrNothingChangesNothing) {
  Variant unsaved = CallMember(GetMember(calendar, "Items"), "Add", {});
  EXPECT_FALSE(Sync(unsaved));
  EXPECT_FALSE(Sync(Variant::Nothing()));
  EXPECT_TRUE(Subjects(appointments).empty());
  // No address was looked up, so both calls ended before the recipients were read.
  EXPECT_TRUE(links.asked.empty());
}

TEST_F(PublicCopiesTest, AnItemLinkedToOneUserOnlyIsCopiedOnlyWhenTheParameterSaysSo) {
  for (const bool parameter : {false, true}) {
    SCOPED_TRACE(parameter);
    TearDown();
    SetUp();
    settings.forUserOnly["Appointments"] = parameter;
    const Variant item = NewItem(calendar, "Stand-up", {"user@example.com"});
    // The first run turns the recipient into a link; the second then starts from an item that
    // already has its one link, the state the parameter is about.
    Sync(item);  // linked to the user: one link, into the users' folder
    ASSERT_EQ(GetMember(GetMember(item, "Links"), "Count").ToLong(), 1);
    bool doSync = false;
    Sync(item, doSync);
    // The flag starts as false, so true can only come from this run.
    EXPECT_EQ(doSync, parameter);
    // Two runs with the parameter on still leave one copy, not two.
    EXPECT_EQ(Subjects(appointments).size(), parameter ? 1U : 0U);
    if (!parameter) {
      EXPECT_TRUE(Traced("SyncPublicCopy_11"));
    }
  }
}

TEST_F(PublicCopiesTest, LinksSwitchedOffLeaveAnItemWithoutLinksUncopied) {
  settings.linkRecipients["Appointments"] = false;
  const Variant item = NewItem(calendar, "Review", {"bea@example.com"});
  Sync(item);
  // Bea is a known contact, so with linking on there would be a link here, as in the first test.
  // Without one the run stops where it does for unknown recipients.
  EXPECT_EQ(GetMember(GetMember(item, "Links"), "Count").ToLong(), 0);
  EXPECT_TRUE(Traced("SyncPublicCopy_6"));
  EXPECT_TRUE(Subjects(appointments).empty());
}

TEST_F(PublicCopiesTest, TheMembersOfADistributionListAreLinkedWhateverTheParameters) {
  settings.linkRecipients["Appointments"] = false;
  const Variant item = NewItem(calendar, "Team", {});
  neighbours.safeItem = [](const Variant&, bool&) {
    auto member = runtime::test::FakeObject::Make("AddressEntry");
    member->With("Address", Variant("bea@example.com"));
    auto members = Collection::Create();
    members->Add(Variant(ObjectPtr(member)));
    auto entry = runtime::test::FakeObject::Make("AddressEntry");
    entry->With("Type", Variant("MAPIPDL")).With("Members", Variant(ObjectPtr(members)));
    auto recipient = runtime::test::FakeObject::Make("SafeRecipient");
    recipient->With("AddressEntry", Variant(ObjectPtr(entry))).With("Address", Variant("team"));
    auto recipients = Collection::Create();
    recipients->Add(Variant(ObjectPtr(recipient)));
    auto safe = runtime::test::FakeObject::Make("SafeAppointmentItem");
    safe->With("Recipients", Variant(ObjectPtr(recipients)));
    return Variant(ObjectPtr(safe));
  };
  Sync(item);
  EXPECT_EQ(GetMember(GetMember(item, "Links"), "Count").ToLong(), 1);
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Team"});
}

TEST_F(PublicCopiesTest, ACallWhileOneRunsIsRefusedAndChangesNothing) {
  const Variant item = NewItem(calendar, "Review", {"bea@example.com"});
  const Variant other = NewItem(calendar, "Other", {"bea@example.com"});
  int refused = 0;
  bool innerDoSync = false;
  // Runs in the middle of the outer Sync, just before its link is added. The inner call uses the
  // same busy flag and has to be turned away.
  links.onLink = [&] {
    EXPECT_TRUE(copies.Busy());
    EXPECT_FALSE(copies.Sync(other, innerDoSync));
    ++refused;
  };
  Sync(item);
  // Exactly one: a refused call links nothing, so it does not set off this hook a second time.
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(innerDoSync) << "a refused call leaves the flag as it came";
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Review"});
  // The other item is as good a candidate as the first, so the lack of a link shows that the
  // refusal came before any work on it.
  EXPECT_EQ(GetMember(GetMember(other, "Links"), "Count").ToLong(), 0);
  EXPECT_FALSE(copies.Busy());
}

// Another ClientObject instance keeps its own flag: its call runs while the
// session's one is busy.
TEST_F(PublicCopiesTest, AnotherInstancesCallRunsBesideTheSessionsRun) {
  const Variant item = NewItem(calendar, "Review", {"bea@example.com"});
  const Variant other = NewItem(calendar, "Other", {"bea@example.com"});
  bool ownFlag = false;
  int runs = 0;
  links.onLink = [&] {
    // The inner run links its own item and so comes back here. Without this return it would start
    // yet another Sync; with it, the first call goes on with runs at 0 and the second leaves at 1.
    if (runs++ > 0) return;
    bool doSync = false;
    // The third argument is the busy flag the call tests and sets in place of the object's own,
    // which is why it is not refused.
    copies.Sync(other, doSync, ownFlag);
    EXPECT_TRUE(doSync);
    EXPECT_TRUE(copies.Busy()) << "the session's run goes on";
  };
  Sync(item);
  // The caller's flag is given back at the end, ready for its next call.
  EXPECT_FALSE(ownFlag);
  auto subjects = Subjects(appointments);
  // The inner run ends before the outer one goes on to copy, so the folder's order reflects the
  // nesting; sorting keeps it out of the comparison.
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(subjects, (std::vector<std::string>{"Other", "Review"}));
}

// Mended: an item that lies in the target folder and carries its own key
// is not deleted as an earlier copy of itself.
TEST_F(PublicCopiesTest, TheItemItselfIsNeverDeleted) {
  // Created in the target folder itself, so the search for earlier copies meets the item as well
  // as its copy.
  const Variant item = NewItem(appointments, "Shared", {"bea@example.com"});
  links.WriteUserProperty(item, "qvSearchKey", neighbours.SearchKey(item));
  CallMember(item, "Save");
  // An earlier copy of it, which carries its search key too.
  const Variant other = CallMember(item, "Copy");
  LetMember(other, "Subject", Variant("Older copy"));
  CallMember(other, "Save");
  Sync(item);
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Shared"}) << "the older copy goes, the item stays";
}

// Mended: the new copy is made before the earlier ones go, and a copy that
// cannot be moved into the target folder does not stay beside the item.
TEST_F(PublicCopiesTest, ACopyThatCannotBeMovedLeavesTheEarlierCopyAndNoStrayCopy) {
  const Variant item = NewItem(calendar, "Review", {"bea@example.com"});
  // Makes a real earlier copy first, so there is something to lose when the second run fails.
  Sync(item);
  ASSERT_EQ(Subjects(appointments), std::vector<std::string>{"Review"});
  // The set's folder now answers as an online public folder the client
  // cannot move into.
  auto unreachable = runtime::test::FakeObject::Make("MAPIFolder");
  // An EntryID and nothing more: it can be identified as a folder, but the client has nothing to
  // move an item into.
  unreachable->With("EntryID", Variant("00FF"));
  folders.publicFolder = Variant(ObjectPtr(unreachable));
  // Sends the search to the real folder, so the earlier copy is found. Otherwise its survival
  // would prove nothing about the order of making and deleting.
  search.folder = appointments;
  LetMember(item, "Location", Variant("Room 4"));
  CallMember(item, "Save");
  Sync(item);
  EXPECT_EQ(Subjects(appointments), std::vector<std::string>{"Review"}) << "the earlier copy stays";
  // Copy puts the new item beside the original before it is moved, so after a failed move the run
  // has to delete that copy itself.
  EXPECT_EQ(Subjects(calendar), std::vector<std::string>{"Review"}) << "no second appointment in the Calendar";
}

// Made safe: a key another item's copy carries, written into an item
// someone sends, removes only what the user may delete there, and only
// items of the folder's own kind.
TEST_F(PublicCopiesTest, OnlyDeletableItemsOfTheFoldersKindAreRemoved) {
  // Removal needs both conditions. The second row fails only the right to delete, the third only
  // the kind of item, since a post is no appointment.
  const struct {
    const char* name;
    const char* messageClass;
    bool mayDelete;
    bool removed;
  } rows[] = {
      {"an appointment the user may delete", "IPM.Appointment", true, true},
      {"an appointment of someone else's", "IPM.Appointment", false, false},
      {"a post of the same key", "IPM.Post", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    Variant foreign = CallMember(GetMember(appointments, "Items"), "Add", {Variant(row.messageClass)});
    LetMember(foreign, "Subject", Variant("Foreign"));
    // The same text is written into both items below, so the key matches in all three rows and
    // can't be what decides the outcome.
    links.WriteUserProperty(foreign, "qvSearchKey", "00AA11BB");
    CallMember(foreign, "Save");
    if (!row.mayDelete) folders.undeletable.insert("Foreign");
    // A received meeting's appointment that carries that key.
    const Variant item = NewItem(calendar, "Received", {"bea@example.com"});
    links.WriteUserProperty(item, "qvSearchKey", "00AA11BB");
    CallMember(item, "Save");
    Sync(item);
    const auto left = Subjects(appointments);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Foreign"), row.removed ? 0 : 1);
    // The item's own copy is made in every row: an item that may not be removed does not hold up
    // the new one.
    EXPECT_EQ(std::count(left.begin(), left.end(), "Received"), 1);
  }
}

}  // namespace
}  // namespace qv::sync
