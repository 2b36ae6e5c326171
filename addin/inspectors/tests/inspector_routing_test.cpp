// The routing of a new item window: the routing table by item kind,
// message class, folder, store and operation mode, the folder problems it
// reports, and the steps around the table.
#include "addin/inspectors/inspector_routing.h"

#include <gtest/gtest.h>

#include "addin/inspectors/tests/routing_fixture.h"

namespace qv::inspectors::routing_test {
namespace {

struct RouteCase {
  const char* label;
  const char* typeName;
  std::int32_t itemClass;
  const char* messageClass;
  // The alias of the item folder's class; null for a folder outside the set.
  const char* alias;
  int associations;
  // "root", "root-unset" (under the root, no folder class), "mailbox",
  // "mailbox-tasks" (the store's default Tasks), "pst", "pst-contacts" (the
  // file's default Contacts), "public", "none" (no store; the first window
  // shows another folder), "none-shown" (it shows this folder).
  const char* store;
  // The DefaultMessageClass of the item's folder.
  const char* folderClass;
  bool stored;
  const char* mode;
  // What the window ends with: the wrapper class ("" none), its binding
  // member, the ItemID and Alias it was given ("<unset>" when none), and
  // whether it closes the window; the message shown ("" none).
  const char* wrapper;
  const char* binder;
  const char* itemId;
  const char* givenAlias;
  bool killed;
  const char* message;
};

const RouteCase kRouteCases[] = {
    {"a stored contact of the set", "ContactItem", 40, "IPM.Contact", "Contacts", 0, "root", "IPM.Contact", true, "",
     "clsContactItem", "SetContactObject", "E-Ann", "Contacts", false, ""},
    {"a new contact is keyed by its search key", "ContactItem", 40, "IPM.Contact", "Contacts", 0, "root",
     "IPM.Contact", false, "", "clsContactItem", "SetContactObject", "SK-Ann", "Contacts", false, ""},
    {"a contact of an association folder", "ContactItem", 40, "IPM.Contact.Role", "Company Contacts", 2, "root",
     "IPM.Contact", true, "", "clsAssociations", "SetAssociationObject", "E-Ann", "Company Contacts", false, ""},
    {"a contact of a folder with one association", "ContactItem", 40, "IPM.Contact", "Roles", 1, "root",
     "IPM.Contact", true, "", "", "", "", "", false, ""},
    {"a contact of a folder with three associations", "ContactItem", 40, "IPM.Contact", "Roles", 3, "root",
     "IPM.Contact", true, "", "", "", "", "", false, ""},
    {"a post of Documents", "PostItem", 45, "IPM.Post.Document", "Documents", 0, "root", "IPM.Post", true, "",
     "clsDocumentItem", "SetAccountObject", "E-Ann", "Documents", false, ""},
    {"a meeting request of the set", "MeetingItem", 53, "IPM.Schedule.Meeting.Request", "Appointments", 0, "root",
     "IPM.Appointment", true, "", "clsMeetingItem", "SetMeetingItem", "E-Ann", "<unset>", false, ""},
    {"a meeting request outside the set", "MeetingItem", 53, "IPM.Schedule.Meeting.Request", nullptr, 0, "mailbox",
     "IPM.Note", true, "", "", "", "", "", false, ""},
    {"an appointment of the set", "AppointmentItem", 26, "IPM.Appointment", "Appointments", 0, "root",
     "IPM.Appointment", true, "", "clsAppointmentItem", "SetAppointmentObject", "E-Ann", "Appointments", false, ""},
    {"a task of the set", "TaskItem", 48, "IPM.Task", "Tasks", 0, "root", "IPM.Task", true, "", "clsTaskItem",
     "SetTaskObject", "E-Ann", "Tasks", false, ""},
    {"a journal entry of the set", "JournalItem", 42, "IPM.Activity", "Journal", 0, "root", "IPM.Activity", true, "",
     "clsJournalItem", "SetJournalObject", "E-Ann", "Journal", false, ""},
    {"a journal entry of a mailbox folder outside the set", "JournalItem", 42, "IPM.Activity", nullptr, 0, "mailbox",
     "IPM.Activity", true, "", "", "", "", "", false, ""},
    {"a journal entry of a personal folders file", "JournalItem", 42, "IPM.Activity", nullptr, 0, "pst",
     "IPM.Activity", true, "", "", "", "", "", false, ""},
    {"a new post of the E-mail folder", "PostItem", 45, "IPM.Post", "E-mail", 0, "root", "IPM.Post", false, "",
     "clsPostItem", "SetPostObject", "<unset>", "E-mail", false, ""},
    {"a post of PickLists", "PostItem", 45, "IPM.Post", "PickLists", 0, "root", "IPM.Post", true, "", "clsPostItem",
     "SetPostObject", "<unset>", "PickLists", false, ""},
    {"a post of Field Mappings", "PostItem", 45, "IPM.Post", "Field Mappings", 0, "root", "IPM.Post", true, "",
     "clsPostItem", "SetPostObject", "<unset>", "Field Mappings", false, ""},
    {"a post of the folder aliased Email is wrapped without an alias", "PostItem", 45, "IPM.Post", "Email", 0,
     "root", "IPM.Post", true, "", "clsPostItem", "SetPostObject", "<unset>", "", false, ""},
    {"a mail outside the set", "MailItem", 43, "IPM.Note", nullptr, 0, "mailbox", "IPM.Note", true, "",
     "clsMailItem", "SetMailObject", "E-Ann", "E-mail", false, ""},
    {"a post outside the set", "PostItem", 45, "IPM.Post", nullptr, 0, "mailbox", "IPM.Post", true, "", "", "", "",
     "", false, ""},
    {"a contact of a mailbox folder outside the set", "ContactItem", 40, "IPM.Contact", nullptr, 0, "mailbox",
     "IPM.Contact", true, "", "", "", "", "", false, ""},
    {"a note of a mailbox folder outside the set", "NoteItem", 44, "IPM.StickyNote", nullptr, 0, "mailbox",
     "IPM.StickyNote", true, "", "", "", "", "", false, ""},
    {"an appointment of a mailbox calendar with a bracketed alias", "AppointmentItem", 26, "IPM.Appointment",
     "[Calendar]", 0, "mailbox", "IPM.Appointment", true, "", "clsAppointmentItem", "SetAppointmentObject", "E-Ann",
     "Appointments", false, ""},
    {"a task of the mailbox's default Tasks", "TaskItem", 48, "IPM.Task", nullptr, 0, "mailbox-tasks", "IPM.Task",
     true, "", "clsTaskItem", "SetTaskObject", "E-Ann", "Tasks", false, ""},
    {"a task of another mailbox task folder", "TaskItem", 48, "IPM.Task", nullptr, 0, "mailbox", "IPM.Task", true,
     "", "", "", "", "", false, ""},
    {"a contact of a personal folders file's Contacts", "ContactItem", 40, "IPM.Contact", nullptr, 0,
     "pst-contacts", "IPM.Contact", true, "", "", "", "", "", false, ""},
    {"a mail of a personal folders file", "MailItem", 43, "IPM.Note", nullptr, 0, "pst", "IPM.Note", true, "",
     "clsMailItem", "SetMailObject", "E-Ann", "E-mail", false, ""},
    {"a mail of the public folders", "MailItem", 43, "IPM.Note", nullptr, 0, "public", "IPM.Note", true, "",
     "clsMailItem", "SetMailObject", "E-Ann", "E-mail", false, ""},
    {"a store that cannot be reached for the folder of the first window", "MailItem", 43, "IPM.Note", nullptr, 0,
     "none-shown", "IPM.Note", true, "", "", "", "", "", false,
     "Error while attempting to access the Folder F1 folder. Please restart Quorvel!"},
    {"a store that cannot be reached for another folder", "MailItem", 43, "IPM.Note", nullptr, 0, "none",
     "IPM.Note", true, "", "clsMailItem", "SetMailObject", "E-Ann", "E-mail", false, ""},
    {"a mail of a folder under the root that is not set up", "MailItem", 43, "IPM.Note", nullptr, 0, "root-unset",
     "IPM.Note", true, "", "clsMailItem", "SetMailObject", "E-Ann", "E-mail", true, kFolderNotSetUpText},
    {"a contact of a folder under the root that is not set up", "ContactItem", 40, "IPM.Contact", nullptr, 0,
     "root-unset", "IPM.Contact", true, "", "", "", "", "", false, kFolderNotSetUpText},
    {"Kill Next: the window closes", "ContactItem", 40, "IPM.Contact", "Contacts", 0, "root", "IPM.Contact", true,
     kModeKillNext, "clsContactItem", "SetContactObject", "", "Contacts", true, ""},
    {"Kill Next2: the window closes", "MailItem", 43, "IPM.Note", nullptr, 0, "mailbox", "IPM.Note", true,
     kModeKillNext2, "clsContactItem", "SetContactObject", "", "Contacts", true, ""},
    {"VC Open: routed as usual", "ContactItem", 40, "IPM.Contact", "Contacts", 0, "root", "IPM.Contact", true,
     kModeViewControlOpen, "clsContactItem", "SetContactObject", "E-Ann", "Contacts", false, ""},
    {"another operation mode: routed as usual", "TaskItem", 48, "IPM.Task", "Tasks", 0, "root", "IPM.Task", true,
     "SearchForm", "clsTaskItem", "SetTaskObject", "E-Ann", "Tasks", false, ""},
    {"a mode in other letters is no capture", "ContactItem", 40, "IPM.Contact", "Contacts", 0, "root", "IPM.Contact",
     true, "kill next", "clsContactItem", "SetContactObject", "E-Ann", "Contacts", false, ""},
};

TEST_F(RoutingTest, TheRoutingTable) {
  for (const RouteCase& row : kRouteCases) {
    SCOPED_TRACE(row.label);
    // Each row in a fresh world of its own.
    wrappers.made.clear();
    boxes.prompts.clear();
    while (Wrappers().Count() > 0) Wrappers().Remove(Variant(1));
    folders.classesByFolder.clear();
    folders.classesByAlias.clear();
    folders.foldersByAlias.clear();
    hub.validations = 0;
    hub.firstCaption = "Inbox - Quorvel";
    stores.personalContacts = false;
    stores.defaultTasks = nullptr;
    session.ActivityState = Variant(std::string(row.mode));

    const std::string where = row.store;
    FakePtr store = rootStore;
    if (where == "mailbox" || where == "mailbox-tasks") store = mailboxStore;
    if (where == "pst" || where == "pst-contacts") {
      store = FakeObject::Make("InfoStore");
      store->With("ID", Variant("S-PST")).With("Name", Variant("Personal Folders")).With("Mailbox", Variant(false));
      store->With("PST", Variant(true));
      stores.personalContacts = where == "pst-contacts";
    }
    if (where == "public") {
      store = FakeObject::Make("InfoStore");
      store->With("ID", Variant("S-PUB")).With("Name", Variant("Public Folders")).With("Mailbox", Variant(false));
      store->With("PST", Variant(false));
    }
    FakePtr folder = Folder("F1", where.rfind("none", 0) == 0 ? mailboxStore : store, row.folderClass);
    if (where.rfind("none", 0) == 0) store = nullptr;
    if (where == "none-shown") hub.firstCaption = "Folder F1 - Quorvel";
    if (where == "root-unset") folder->With("QvRoot", RoutedObject(root));
    auto cdoFolder = FakeObject::Make("Folder");
    cdoFolder->With("ID", Variant("CDO-F1"));
    folder->With("Cdo", RoutedObject(cdoFolder));
    if (where == "mailbox-tasks") stores.defaultTasks = cdoFolder;
    if (row.alias != nullptr) FolderClass(folder, row.alias, row.associations);

    auto item = Item(row.typeName, row.itemClass, row.messageClass, folder, store, row.stored);
    Open(Window(item));

    const FakePtr made = LastWrapper();
    if (std::string(row.wrapper).empty()) {
      EXPECT_EQ(made, nullptr) << (made ? made->TypeName() : "");
      EXPECT_EQ(Wrappers().Count(), 0);
    } else {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(wrappers.made.size(), 1u);
      EXPECT_EQ(made->TypeName(), row.wrapper);
      EXPECT_EQ(made->Value("Bound").ToString(), row.binder);
      EXPECT_EQ(made->Value("ItemID").ToString(), row.itemId);
      EXPECT_EQ(made->Value("Alias").ToString(), row.givenAlias);
      EXPECT_EQ(made->Value("KillItem").ToBool(), row.killed);
      ASSERT_EQ(Wrappers().Count(), 1) << "registered";
      EXPECT_EQ(Wrappers().Item(Variant(1)).AsObject(), made);
    }
    if (std::string(row.message).empty()) {
      EXPECT_TRUE(boxes.prompts.empty()) << (boxes.prompts.empty() ? "" : boxes.prompts.front());
    } else {
      ASSERT_EQ(boxes.prompts.size(), 1u);
      EXPECT_EQ(boxes.prompts[0], row.message);
      EXPECT_EQ(boxes.styles[0], 48) << "exclamation";
    }
  }
}


// The same routing while a product command waits for the item of the
// window it made the client open, or reads a view control's selection.
struct CaptureRouteCase {
  const char* label;
  const char* typeName;
  std::int32_t itemClass;
  const char* messageClass;
  const char* alias;  // null: a mailbox folder outside the set
  // "command:<Tag of the clicked control>" (a view control opening an item
  // of "Contacts"), "selection" (the selection reader), "" none.
  const char* capture;
  const char* mode;
  // The wrapper class ("" none), whether the window closes, the EntryID
  // captured into CommandBarOpenItem, whether the item went into Items,
  // the mode afterwards and the request left in CommandBarOpenAssociated.
  const char* wrapper;
  bool killed;
  const char* captured;
  bool collected;
  const char* modeAfter;
  const char* requestAfter;
};

const CaptureRouteCase kCaptureRouteCases[] = {
    {"a command captures a contact", "ContactItem", 40, "IPM.Contact", "Contacts", "command:Open Contact", "",
     "clsContactItem", true, "E-Ann", false, "", ""},
    {"a Remove Link command captures and kills the next", "ContactItem", 40, "IPM.Contact", "Contacts",
     "command:Remove Link", "", "clsContactItem", true, "E-Ann", false, kModeKillNext, ""},
    {"a command captures a mail outside the set", "MailItem", 43, "IPM.Note", nullptr, "command:Open", "",
     "clsMailItem", true, "E-Ann", false, "", ""},
    {"VC Open shows the item and keeps the request", "ContactItem", 40, "IPM.Contact", "Contacts",
     "command:Remove Link", kModeViewControlOpen, "clsContactItem", false, "", false, kModeViewControlOpen,
     "Contacts"},
    {"Kill Next closes before any capture", "ContactItem", 40, "IPM.Contact", "Contacts", "command:Open", kModeKillNext,
     "clsContactItem", true, "", false, kModeKillNext2, "Contacts"},
    {"the selection reader collects a mail", "MailItem", 43, "IPM.Note", nullptr, "selection", "", "clsMailItem", true,
     "", true, "", ""},
    {"the selection reader collects a task", "TaskItem", 48, "IPM.Task", "Tasks", "selection", "", "clsTaskItem", true,
     "", true, "", ""},
    {"an excluded mail is dropped before the capture", "MailItem", 43, "IPM.Note.Secure", nullptr, "command:Open", "",
     "", false, "", false, "", "Contacts"},
};

TEST_F(RoutingTest, TheRoutingTableUnderACapture) {
  parameters.values["E-Mail Message Class Exclusions"] = "IPM.Note.Secure";
  for (const CaptureRouteCase& row : kCaptureRouteCases) {
    SCOPED_TRACE(row.label);
    wrappers.made.clear();
    while (Wrappers().Count() > 0) Wrappers().Remove(Variant(1));
    folders.classesByFolder.clear();
    folders.classesByAlias.clear();
    folders.foldersByAlias.clear();
    session.ActivityState = Variant(std::string(row.mode));
    general->CommandBarOpenAssociated = std::string();
    general->CommandBarOpenItem = std::string();
    general->CommandBarCtrl = Variant::Nothing();
    general->GetItemFromViewControl = false;
    general->Items = Variant::Nothing();
    const std::string capture = row.capture;
    if (capture.rfind("command:", 0) == 0) {
      auto button = FakeObject::Make("CommandBarButton");
      button->With("Tag", Variant(capture.substr(8)));
      general->CommandBarOpenAssociated = "Contacts";
      general->CommandBarCtrl = RoutedObject(button);
    }
    if (capture == "selection") general->GetItemFromViewControl = true;

    const FakePtr store = row.alias ? rootStore : mailboxStore;
    FakePtr folder = Folder("F1", store, row.alias ? "IPM.Contact" : "IPM.Note");
    if (row.alias) FolderClass(folder, row.alias);
    auto item = Item(row.typeName, row.itemClass, row.messageClass, folder, store);
    links.itemsById["E-Ann"] = item;
    Open(Window(item));

    const FakePtr made = LastWrapper();
    if (std::string(row.wrapper).empty()) {
      EXPECT_EQ(made, nullptr);
    } else {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->TypeName(), row.wrapper);
      EXPECT_EQ(made->Value("KillItem").ToBool(), row.killed);
    }
    EXPECT_EQ(general->CommandBarOpenItem, row.captured);
    const Variant items = general->Items;
    EXPECT_EQ(items.HoldsObject() && GetMember(items, "Count").ToLong() == 1, row.collected);
    EXPECT_EQ(Mode(), row.modeAfter);
    EXPECT_EQ(general->CommandBarOpenAssociated, row.requestAfter);
  }
}

// The routing around the table, over a small folder set: Contacts,
// Appointments and Tasks in the root's store, and a mailbox Inbox.
class RouteStepsTest : public RoutingTest {
 protected:
  RouteStepsTest() {
    FolderClass(contacts, "Contacts");
    FolderClass(appointments, "Appointments")->With("Folder", RoutedObject(appointments));
    FolderClass(tasks, "Tasks");
  }
  FakePtr Mail(const std::string& subject, bool stored = true) {
    return Item("MailItem", 43, "IPM.Note", inbox, mailboxStore, stored, subject);
  }

  FakePtr contacts = Folder("CONTACTS", rootStore, "IPM.Contact");
  FakePtr appointments = Folder("APPOINTMENTS", rootStore, "IPM.Appointment");
  FakePtr tasks = Folder("TASKS", rootStore, "IPM.Task");
  FakePtr inbox = Folder("INBOX", mailboxStore, "IPM.Note");
};

TEST_F(RouteStepsTest, NothingHappensBeforeTheSessionRuns) {
  general->CommandBarCtrl = RoutedObject(FakeObject::Make("CommandBarButton"));
  auto& older = timers.DeferredActionTimer();
  older = clsTimer::Create(timers, neighbours);
  for (int round = 0; round < 2; ++round) {
    folders.loaded = round == 0 ? false : true;
    hub.running = round == 0 ? true : false;
    Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore)));
  }
  EXPECT_TRUE(wrappers.made.empty());
  EXPECT_EQ(hub.recentReleased, 0);
  EXPECT_TRUE(general->CommandBarCtrl.HoldsObject());
  EXPECT_NE(timers.DeferredActionTimer(), nullptr);
}

TEST_F(RouteStepsTest, TheExitStepsRunOnEveryPathOnceTheEventBegan) {
  parameters.values["E-Mail Message Class Exclusions"] = "IPM.Note.Secure";
  general->CommandBarCtrl = RoutedObject(FakeObject::Make("CommandBarButton"));
  Open(Window(Item("MailItem", 43, "IPM.Note.Secure", inbox, mailboxStore)));
  EXPECT_EQ(hub.recentReleased, 1);
  EXPECT_FALSE(general->CommandBarCtrl.HoldsObject());
  general->CommandBarCtrl = RoutedObject(FakeObject::Make("CommandBarButton"));
  Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore)));
  EXPECT_EQ(hub.recentReleased, 2);
  EXPECT_FALSE(general->CommandBarCtrl.HoldsObject());
}

TEST_F(RouteStepsTest, WithoutACdoSessionNothingIsWrapped) {
  cdo->With("Session", Variant::Nothing());
  Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore)));
  EXPECT_TRUE(wrappers.made.empty());
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], kNoMapiSessionText);
  EXPECT_EQ(boxes.styles[0], 16);
}

TEST_F(RouteStepsTest, AnEntryIdThatCannotBeReadIsReportedAndTheWindowCloses) {
  auto item = Item("MailItem", 43, "IPM.Note", inbox, mailboxStore);
  item->WithGetter("EntryID", [](Args&) -> Variant {
    Raise(static_cast<std::int32_t>(0x80070005u), "Outlook",
          "You do not have sufficient permission to perform this operation on this object.");
  });
  Open(Window(item));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], kNoPermissionText);
  EXPECT_EQ(boxes.styles[0], 64);
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->Value("ItemID").ToString(), "SK-Ann") << "the search key stands in";
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_EQ(hub.validations, 0);
}

TEST_F(RouteStepsTest, AnItemRefusedByTheSessionSwitchClosesWithoutDefaults) {
  hub.valid = false;
  Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore)));
  EXPECT_EQ(hub.validations, 1);
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_TRUE(defaults.defaulted.empty());
  EXPECT_EQ(Wrappers().Count(), 1) << "it stays registered until its window is gone";
}

TEST_F(RouteStepsTest, AMeetingRequestIsNotAskedOfTheSessionSwitch) {
  FolderClass(inbox, "Appointments");
  Open(Window(Item("MeetingItem", 53, "IPM.Schedule.Meeting.Request", inbox, mailboxStore)));
  EXPECT_EQ(LastWrapper()->TypeName(), "clsMeetingItem");
  EXPECT_EQ(hub.validations, 0);
  EXPECT_EQ(defaults.defaulted, std::vector<std::string>{"clsMeetingItem"});
}

TEST_F(RouteStepsTest, ASecondWindowOfAnItemTakesItsEntryAndTheEarlierWrapperEnds) {
  auto item = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore);
  Open(Window(item));
  const FakePtr earlier = LastWrapper();
  auto window = Window(item);
  Open(window);
  const FakePtr later = LastWrapper();
  ASSERT_NE(earlier, later);
  ASSERT_EQ(Wrappers().Count(), 1);
  EXPECT_EQ(Wrappers().Item(Variant("E-Ann")).AsObject(), later);
  EXPECT_EQ(earlier->Value("ShutDowns").ToLong(), 1);
  EXPECT_EQ(later->Value("BoundTo").AsObject(), window);
  EXPECT_EQ(later->Value("ItemID").ToString(), "E-Ann");
  EXPECT_EQ(earlier->Value("Bound").ToString(), "SetContactObject");
  EXPECT_EQ(RoutedText(earlier->Value("BoundTo"), "Caption"), "Ann - Item") << "the earlier one keeps its own window";
  EXPECT_NE(earlier->Value("BoundTo").AsObject(), window);
}

TEST_F(RouteStepsTest, AMailOpenAlreadyIsShownAgainAfterTheEventAndItsWrapperStays) {
  auto mailItem = Mail("Ann");
  Open(Window(mailItem));
  const FakePtr live = LastWrapper();
  mailItem->With("Display", Variant()).With("Displays", Variant(0));
  FakeObject* raw = mailItem.get();
  mailItem->WithGetter("Display", [raw](Args&) {
    raw->With("Displays", Variant(raw->Value("Displays").ToLong() + 1));
    return Variant();
  });
  std::vector<std::string> lookedUp;
  above.itemFromId = [&lookedUp, mailItem](const std::string& entryId, const std::string& storeId) {
    lookedUp.push_back(entryId + ";" + storeId);
    return RoutedObject(mailItem);
  };

  Open(Window(mailItem));
  const FakePtr closing = LastWrapper();
  ASSERT_NE(closing, live);
  EXPECT_TRUE(closing->Value("KillItem").ToBool());
  EXPECT_EQ(Wrappers().Item(Variant("E-Ann")).AsObject(), live);
  EXPECT_EQ(live->Value("ShutDowns").ToLong(), 0);
  EXPECT_FALSE(live->Value("KillItem").ToBool());
  const auto& deferred = timers.DeferredActionTimer();
  ASSERT_NE(deferred, nullptr);
  EXPECT_EQ(deferred->OpenItem().ToString(), "E-Ann;S-MB");
  EXPECT_EQ(deferred->Interval(), kDeferredOpenInterval);
  EXPECT_TRUE(deferred->Enabled());

  env.Loop().Advance(kDeferredOpenInterval - 1);
  EXPECT_TRUE(lookedUp.empty());
  env.Loop().Advance(1);
  EXPECT_EQ(lookedUp, std::vector<std::string>{"E-Ann;S-MB"});
  EXPECT_EQ(mailItem->Value("Displays").ToLong(), 1);
}

TEST_F(RouteStepsTest, AMailWithAKeyLeavesTheIncomingQueue) {
  Open(Window(Mail("Ann")));
  auto keyless = Mail("New", false);
  keyless->With("SearchKey", Variant(""));
  Open(Window(keyless));
  EXPECT_EQ(mail.forgotten, std::vector<std::string>{"E-Ann"});
}

TEST_F(RouteStepsTest, DelayNotificationsAndSentMailWithoutKeyAreNotWrapped) {
  Open(Window(Mail(kDelayNotificationSubject)));
  auto sent = Mail("Sent", false);
  sent->With("Sent", Variant(true)).With("SearchKey", Variant(""));
  Open(Window(sent));
  EXPECT_TRUE(wrappers.made.empty());
  EXPECT_EQ(hub.validations, 0);
}

TEST_F(RouteStepsTest, AReplyInTheConversationOfTheActiveWindowLinksItsContact) {
  auto original = Mail("Ann");
  original->With("ConversationTopic", Variant("Offer"));
  auto activeWindow = Window(original);
  general->With("ActiveInspector", RoutedObject(activeWindow));
  auto contact = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Ann Contact");
  auto clientWindow = Window(contact);
  application->With("ActiveInspector", RoutedObject(clientWindow));
  auto reply = Mail("RE: Offer", false);
  reply->With("ConversationTopic", Variant("Offer"));
  Open(Window(reply));
  EXPECT_TRUE(LastWrapper()->Value("ReplyMail").ToBool());
  EXPECT_EQ(links.linked, std::vector<std::string>{"clsMailItem->Ann Contact"});
}

TEST_F(RouteStepsTest, RepliesAreNotLinkedWhenTheSettingOrTheProductsOwnButtonsSaySo) {
  auto reply = Mail("RE: Offer", false);
  reply->With("ConversationTopic", Variant("Offer"));
  auto selected = Mail("Offer");
  auto explorer = FakeObject::Make("Explorer");
  explorer->With("Selection", RoutedObject(MakeList("Selection", {RoutedObject(selected)})));
  application->With("ActiveExplorer", RoutedObject(explorer));
  for (const char* setting : {"Manual", "no", "FALSE"}) {
    parameters.values["Link Outgoing E-Mail"] = setting;
    Open(Window(reply));
    EXPECT_FALSE(LastWrapper()->Value("ReplyMail").ToBool()) << setting;
  }
  parameters.values["Link Outgoing E-Mail"] = "Automatic";
  auto button = FakeObject::Make("CommandBarButton");
  button->With("Tag", Variant("Reply All"));
  general->CommandBarCtrl = RoutedObject(button);
  Open(Window(reply));
  EXPECT_FALSE(LastWrapper()->Value("ReplyMail").ToBool());
  EXPECT_TRUE(mail.incomingLinked.empty());
  EXPECT_TRUE(links.linked.empty());
}

TEST_F(RouteStepsTest, AReplyFromAFolderViewTakesTheLinksOfTheSelectedMail) {
  auto contactA = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Ann Contact");
  auto gone = FakeObject::Make("ContactItem");  // a linked item that cannot be read
  gone->WithGetter("FullName", [](Args&) -> Variant { Raise(0x8004010A, "Outlook", "The item has been moved or deleted."); });
  auto contactB = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Bob Contact");
  auto linkTo = [](const FakePtr& target) {
    auto link = FakeObject::Make("Link");
    link->With("Item", RoutedObject(target));
    return RoutedObject(link);
  };
  auto selected = Mail("Offer");
  selected->With("Links", RoutedObject(MakeList("Links", {linkTo(contactA), linkTo(gone), linkTo(contactB)})));
  auto explorer = FakeObject::Make("Explorer");
  explorer->With("Selection", RoutedObject(MakeList("Selection", {RoutedObject(selected)})));
  application->With("ActiveExplorer", RoutedObject(explorer));
  auto reply = Mail("RE: Offer", false);
  reply->With("ConversationTopic", Variant("Offer"));
  Open(Window(reply));
  EXPECT_TRUE(general->ActivateFromFolder);
  EXPECT_TRUE(mail.incomingLinked.empty()) << "the selected mail has links";
  EXPECT_EQ(links.linked, (std::vector<std::string>{"clsMailItem->Ann Contact", "clsMailItem->Bob Contact"}));

  selected->With("Links", RoutedObject(MakeList("Links", {})));
  Open(Window(reply));
  EXPECT_EQ(mail.incomingLinked, std::vector<std::string>{"Offer"});
}

TEST_F(RouteStepsTest, ACustomersContactOfTheStandardFormIsUpdatedAndClosed) {
  parameters.values["Client Code"] = "Zorvinta";
  contacts->With("FormClass", Variant("IPM.Contact.Zorvinta"));
  auto contact = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore);
  contact->With("Saves", Variant(0));
  FakeObject* raw = contact.get();
  contact->WithGetter("Save", [raw](Args&) {
    raw->With("Saves", Variant(raw->Value("Saves").ToLong() + 1));
    return Variant();
  });
  Open(Window(contact));
  EXPECT_EQ(contact->Value("MessageClass").ToString(), "IPM.Contact.Zorvinta");
  EXPECT_EQ(contact->Value("Saves").ToLong(), 1);
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kFormUpdatedText});
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_EQ(hub.validations, 0);

  Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, false, "New")));
  EXPECT_FALSE(LastWrapper()->Value("KillItem").ToBool()) << "a new contact keeps its form";
}

TEST_F(RouteStepsTest, ALinkedPostOutsideTheSetIsHandledAsADocument) {
  auto documents = Folder("DOCUMENTS", rootStore, "IPM.Post");
  auto documentClass = FolderClass(documents, "Documents");
  folders.classesByFolder.erase("DOCUMENTS");
  general->With("ActiveInspector", RoutedObject(FakeObject::Make("Inspector")));
  links.systemLinks = true;
  auto elsewhere = Folder("ELSEWHERE", mailboxStore, "IPM.Post");
  Open(Window(Item("PostItem", 45, "IPM.Post.Document", elsewhere, mailboxStore)));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsDocumentItem");
  EXPECT_EQ(LastWrapper()->Value("Alias").ToString(), "Documents");
  EXPECT_EQ(RoutedText(documentClass->Value("Folder"), "EntryID"), "DOCUMENTS")
      << "the session's Documents class keeps its folder";
  EXPECT_TRUE(folders.added.empty());
}

TEST_F(RouteStepsTest, AnAppointmentWithAMailboxItemIsItsPublicCopy) {
  auto personal = Item("AppointmentItem", 26, "IPM.Appointment", inbox, mailboxStore, true, "Personal");
  stores.mailboxItem = personal;
  Open(Window(Item("AppointmentItem", 26, "IPM.Appointment", appointments, rootStore)));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsPublicAppointments");
  EXPECT_EQ(LastWrapper()->Value("PersonalCalendarItem").AsObject(), personal);
  EXPECT_EQ(LastWrapper()->Value("Alias").ToString(), "<unset>");
  EXPECT_TRUE(defaults.linkedFromContacts.empty());
  EXPECT_EQ(hub.validations, 0);
}

TEST_F(RouteStepsTest, ANewAppointmentOfTheUsersCalendarLinksTheContactsItWasMadeFrom) {
  auto calendar = Folder("DEFAULT9", mailboxStore, "IPM.Appointment");
  Open(Window(Item("AppointmentItem", 26, "IPM.Appointment", calendar, mailboxStore, false, "Visit")));
  EXPECT_EQ(defaults.linkedFromContacts, std::vector<std::string>{"Visit"});
  EXPECT_EQ(LastWrapper()->TypeName(), "clsAppointmentItem");
  EXPECT_EQ(LastWrapper()->Value("Alias").ToString(), "Appointments");
  EXPECT_EQ(LastWrapper()->Value("ItemID").ToString(), "SK-Visit");
  EXPECT_EQ(hub.validations, 1);
}

TEST_F(RouteStepsTest, ANewAppointmentOfTheSetsAppointmentsFolderIsHandledAsAPublicCopy) {
  Open(Window(Item("AppointmentItem", 26, "IPM.Appointment", appointments, rootStore, false, "Visit")));
  EXPECT_EQ(LastWrapper()->TypeName(), "clsPublicAppointments");
  EXPECT_TRUE(defaults.linkedFromContacts.empty());
}

TEST_F(RouteStepsTest, ATaskOfThePublicTasksFolderOutsideTheUsersOwnIsAPublicCopy) {
  // No store is found for the item: the folder of the set decides.
  Open(Window(Item("TaskItem", 48, "IPM.Task", tasks, nullptr)));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsPublicTaskItem");
  EXPECT_EQ(LastWrapper()->Value("Bound").ToString(), "SetTaskObject");
}

TEST_F(RouteStepsTest, AFolderOfTheSameAliasInAnotherSetWaitsWhileASwitchRuns) {
  auto otherContacts = Folder("OTHER-CONTACTS", mailboxStore, "IPM.Contact");
  folders.classesByFolder["OTHER-CONTACTS"] = folders.classesByAlias["Contacts"];
  auto button = FakeObject::Make("CommandBarButton");
  button->With("Enabled", Variant(false));
  hub.controls["Switch Quorvel Folders"] = button;
  Open(Window(Item("ContactItem", 40, "IPM.Contact", otherContacts, mailboxStore)));
  EXPECT_TRUE(wrappers.made.empty());
  button->With("Enabled", Variant(true));
  Open(Window(Item("ContactItem", 40, "IPM.Contact", otherContacts, mailboxStore)));
  EXPECT_EQ(wrappers.made.size(), 1u);
}

TEST_F(RouteStepsTest, ATaskFolderOfThePublicStoreOutsideAnySetIsLeftAlone) {
  tasks->With("FormClass", Variant("IPM.Task")).With("Public", Variant("True"));
  Open(Window(Item("TaskItem", 48, "IPM.Task", tasks, rootStore)));
  EXPECT_TRUE(wrappers.made.empty());
  tasks->With("QvRoot", RoutedObject(root));
  Open(Window(Item("TaskItem", 48, "IPM.Task", tasks, rootStore)));
  EXPECT_EQ(wrappers.made.size(), 1u);
}

TEST_F(RouteStepsTest, AFolderOfTheSetWithoutItsFolderIsRegistered) {
  folders.foldersByAlias.erase("Contacts");
  Open(Window(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore)));
  EXPECT_EQ(folders.added, std::vector<std::string>{"Contacts=CONTACTS"});
}

TEST_F(RouteStepsTest, AFolderNotSetUpPointsToThePropertyPageWhenItCanBeShown) {
  folders.propertyPage = true;
  auto unset = Folder("UNSET", rootStore, "IPM.Note");
  unset->With("QvRoot", RoutedObject(root));
  Open(Window(Item("MailItem", 43, "IPM.Note", unset, rootStore)));
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kUsePropertyPageText});
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
}

TEST_F(RouteStepsTest, ACustomersOwnAppointmentFormIsLeftToTheClient) {
  parameters.values["Client Code"] = "KVRN";
  Open(Window(Item("AppointmentItem", 26, "IPM.Appointment.KVRN.Visit", appointments, rootStore)));
  EXPECT_TRUE(wrappers.made.empty());
  Open(Window(Item("AppointmentItem", 26, "IPM.Appointment", appointments, rootStore)));
  EXPECT_EQ(wrappers.made.size(), 1u);
}

TEST_F(RouteStepsTest, ACustomersReplyToAMailWithoutLinksTakesNoLinks) {
  parameters.values["Client Code"] = "Tulmex";
  auto original = Mail("Offer");
  original->With("ConversationTopic", Variant("Offer"));
  Open(Window(original));
  const FakePtr originalWrapper = LastWrapper();
  general->With("ActiveInspector", RoutedObject(Window(original)));
  application->With("ActiveInspector", RoutedObject(Window(original)));
  auto reply = Mail("RE: Offer", false);
  reply->With("ConversationTopic", Variant("Offer"));
  auto contactLink = FakeObject::Make("Link");
  contactLink->With("Item", RoutedObject(Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Ann")));
  auto replyLinks = FakeObject::Make("Links");
  std::vector<Variant> held = {RoutedObject(contactLink), RoutedObject(contactLink)};
  replyLinks->WithGetter("Count", [&held](Args&) { return Variant::Long(static_cast<std::int32_t>(held.size())); });
  // The replied mail's wrapper stands back while the links go, and then has
  // the mode it had before.
  originalWrapper->With("EventManager", Variant("Send"));
  std::vector<std::string> modes;
  replyLinks->WithGetter("Remove", [&held, &modes, originalWrapper](Args& a) {
    modes.push_back(originalWrapper->Value("EventManager").ToString());
    held.erase(held.begin() + (a.at(0).ToLong() - 1));
    return Variant();
  });
  reply->With("Links", RoutedObject(replyLinks));
  Open(Window(reply));
  EXPECT_TRUE(held.empty()) << "the links the reply was made with are taken off";
  EXPECT_EQ(modes, (std::vector<std::string>{"no propertychange", "no propertychange"}));
  EXPECT_EQ(originalWrapper->Value("EventManager").ToString(), "Send") << "and the replied mail's mode is back";
  EXPECT_TRUE(links.linked.empty());
}

}  // namespace
}  // namespace qv::inspectors::routing_test
