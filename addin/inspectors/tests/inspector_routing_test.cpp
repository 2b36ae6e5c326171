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

}  // namespace
}  // namespace qv::inspectors::routing_test
