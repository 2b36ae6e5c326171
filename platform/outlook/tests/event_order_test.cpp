// The order in which the client raises its events, as add-ins rely on it.
#include "platform/outlook/application.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

#include "platform/outlook/recipients.h"
#include "platform/windows/window_registry.h"

namespace qv::outlook::testing {
namespace {

using Entries = std::vector<std::string>;

class EventOrder : public ClientTest {};

TEST_F(EventOrder, OpenEditSaveSendClose) {
  auto ex = OpenExplorer();
  EventLog log;
  log.HookInspectors(*session->InspectorList());
  log.Hook("Explorer", ex->Events());
  log.Hook("App", session->App()->Events());
  auto sentItems = ItemsOf(Folder(olFolderSentMail));
  log.Hook("SentItems", sentItems->Events());

  auto mail = NewItem(olMailItem);
  log.Hook("Item", mail->Events());
  ASSERT_TRUE(mail->Display());
  mail->SetField("Subject", "Quarterly figures");
  mail->UserProps()->Add("qvStatus", olText, false, 0)->SetValue("Draft");
  EXPECT_EQ(mail->EntryId(), "");
  mail->Save();
  std::string firstId = mail->EntryId();
  EXPECT_FALSE(firstId.empty()) << "the first write assigns the EntryID";
  mail->Save();
  EXPECT_EQ(mail->EntryId(), firstId);
  mail->RecipientList()->Add(fixture.profile->CurrentUser().smtp);
  log.Clear();
  mail->Send();

  Entries expected = {
      "Item.Send", "App.ItemSend", "SentItems.ItemAdd", "Item.Close", "Inspector.Deactivate", "Inspector.Close",
      "Explorer.Activate",
  };
  // Sending to oneself also delivers to the Inbox.
  Entries got;
  for (const auto& e : log.entries) {
    if (e.rfind("App.NewMail", 0) != 0) got.push_back(e);
  }
  EXPECT_EQ(got, expected);
  EXPECT_NE(mail->EntryId(), firstId) << "a sent mail gets a new EntryID in Sent Items";
  EXPECT_EQ(session->InspectorList()->Count(), 0);
}

TEST_F(EventOrder, NewInspectorOpenActivateEditsAndWrites) {
  auto ex = OpenExplorer(olFolderContacts);
  EventLog log;
  log.HookInspectors(*session->InspectorList());
  log.Hook("Explorer", ex->Events());
  auto contact = NewItem(olContactItem);
  log.Hook("Item", contact->Events());

  bool visibleAtNewInspector = true;
  auto probe = session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    auto insp = std::dynamic_pointer_cast<Inspector>(a[0].ToObject());
    visibleAtNewInspector = insp->Visible();
  });
  contact->Display();
  contact->SetField("LastName", "Smith");
  contact->Save();
  contact->Close(olSave);

  Entries expected = {"Inspectors.NewInspector",
                      "Item.Open",
                      "Explorer.Deactivate",
                      "Inspector.Activate",
                      "Item.PropertyChange(LastName)",
                      "Item.Write",
                      "Item.AfterWrite",
                      "Item.Close",
                      "Inspector.Deactivate",
                      "Inspector.Close",
                      "Explorer.Activate"};
  EXPECT_EQ(log.entries, expected);
  EXPECT_FALSE(visibleAtNewInspector) << "NewInspector comes before the window shows";
}

TEST_F(EventOrder, CloseWithSaveWritesAfterTheItemsClose) {
  OpenExplorer();
  auto contact = SavedContact("Ann Lee");
  contact->Display();
  EventLog log;
  log.Hook("Item", contact->Events());
  log.Hook("Inspector", contact->OpenInspector()->Events());
  contact->SetField("JobTitle", "Buyer");
  contact->OpenInspector()->Close(olSave);
  Entries expected = {"Item.PropertyChange(JobTitle)", "Item.Close", "Item.Write", "Item.AfterWrite",
                      "Inspector.Deactivate", "Inspector.Close"};
  EXPECT_EQ(log.entries, expected);
  EXPECT_EQ(contact->GetField("JobTitle").ToString(), "Buyer");
  EXPECT_TRUE(contact->Saved());
}

TEST_F(EventOrder, CancelledOpenShowsNoWindow) {
  OpenExplorer();
  auto contact = SavedContact("Cancel Me");
  EventLog log;
  log.HookInspectors(*session->InspectorList());
  log.Hook("Item", contact->Events());
  auto cancel = contact->Events().On("Open", [](Args& a) { a[0] = true; });
  std::size_t windowsBefore = env.Windows().TopLevel().size();

  EXPECT_EQ(contact->Display(), nullptr);
  EXPECT_EQ(log.entries, (Entries{"Inspectors.NewInspector", "Item.Open"}));
  EXPECT_EQ(session->InspectorList()->Count(), 0);
  EXPECT_EQ(env.Windows().TopLevel().size(), windowsBefore) << "no window is left behind";
  EXPECT_EQ(env.Windows().FindWindow(std::nullopt, std::string_view("Cancel Me - Contact")), 0);
}

TEST_F(EventOrder, CancelledCloseKeepsTheWindowAndCancelledWriteSavesNothing) {
  OpenExplorer();
  auto contact = NewItem(olContactItem);
  contact->SetField("FullName", "Keep Open");
  contact->Display();
  auto noClose = contact->Events().On("Close", [](Args& a) { a[0] = true; });
  contact->Close(olSave);
  EXPECT_TRUE(contact->OpenInspector()->IsOpen());
  EXPECT_TRUE(contact->IsNew()) << "a cancelled close saves nothing";
  noClose.Disconnect();

  auto noWrite = contact->Events().On("Write", [](Args& a) { a[0] = true; });
  int afterWrites = 0;
  auto after = contact->Events().On("AfterWrite", [&](Args&) { ++afterWrites; });
  contact->Save();
  EXPECT_TRUE(contact->IsNew());
  EXPECT_EQ(contact->EntryId(), "");
  EXPECT_EQ(afterWrites, 0) << "a cancelled write stores nothing to follow";
}

TEST_F(EventOrder, NewExplorerRaisedInsideAddWithTheFolderSet) {
  EventLog log;
  log.Hook("Explorers", session->ExplorerList()->Events());
  std::string folderSeen;
  bool returned = false;
  auto probe = session->ExplorerList()->Events().On("NewExplorer", [&](Args& a) {
    auto ex = std::dynamic_pointer_cast<Explorer>(a[0].ToObject());
    folderSeen = ex->CurrentFolder()->Name();
    log.Hook("Explorer", ex->Events());
    EXPECT_FALSE(returned);
  });
  auto ex = session->ExplorerList()->Add(Folder(olFolderCalendar));
  returned = true;
  ex->Display();
  EXPECT_EQ(folderSeen, "Calendar");
  EXPECT_EQ(log.entries, (Entries{"Explorers.NewExplorer", "Explorer.Activate"}))
      << "the first display raises no folder switch";
  EXPECT_EQ(ex->Caption(), "Calendar - Quorvel");
  EXPECT_NE(env.Windows().FindWindow(std::string_view(kWindowClass), std::string_view("Calendar - Quorvel")), 0);
}

TEST_F(EventOrder, FolderSwitchFromCodeAndItsCancel) {
  auto ex = OpenExplorer(olFolderInbox);
  EventLog log;
  log.Hook("Explorer", ex->Events());
  std::string newFolderName;
  auto probe = ex->Events().On("BeforeFolderSwitch", [&](Args& a) { newFolderName = a[0].Text(); });

  Args none;
  ex->Set("CurrentFolder", Variant(session->WrapFolder(Folder(olFolderContacts))));
  EXPECT_EQ(log.entries, (Entries{"Explorer.BeforeFolderSwitch", "Explorer.FolderSwitch"}));
  EXPECT_EQ(newFolderName, "Contacts");
  EXPECT_EQ(ex->Caption(), "Contacts - Quorvel");

  log.Clear();
  auto veto = ex->Events().On("BeforeFolderSwitch", [](Args& a) { a[1] = true; });
  EXPECT_FALSE(ex->SetCurrentFolder(Folder(olFolderTasks)));
  EXPECT_EQ(log.entries, (Entries{"Explorer.BeforeFolderSwitch"}));
  EXPECT_EQ(ex->CurrentFolder()->Name(), "Contacts");
}

TEST_F(EventOrder, ItemsEventsForEveryChangeIncludingOurOwn) {
  auto contacts = ItemsOf(Folder(olFolderContacts));
  auto deleted = ItemsOf(Folder(olFolderDeletedItems));
  auto restricted = contacts->Restrict("[CompanyName] = 'Acme'");
  EventLog log;
  log.Hook("Contacts", contacts->Events());
  log.Hook("Acme", restricted->Events());
  log.Hook("Deleted", deleted->Events());

  auto c = NewItem(olContactItem);
  c->SetField("FullName", "Pat Doe");
  c->Save();
  c->SetField("CompanyName", "Acme");
  c->Save();
  c->Delete();
  EXPECT_EQ(log.entries, (Entries{"Contacts.ItemAdd", "Contacts.ItemChange", "Acme.ItemChange", "Contacts.ItemRemove",
                                  "Acme.ItemRemove", "Deleted.ItemAdd"}));
}

TEST_F(EventOrder, HandlersReenterTheModel) {
  OpenExplorer();
  auto contact = NewItem(olContactItem);
  EventLog log;
  log.Hook("Item", contact->Events());
  // A handler that sets another property from inside PropertyChange, as the
  // add-in's field attributes do.
  auto chain = contact->Events().On("PropertyChange", [&](Args& a) {
    if (a[0].Text() == "CompanyName") contact->SetField("Department", "Sales");
  });
  contact->SetField("CompanyName", "Acme");
  EXPECT_EQ(log.entries, (Entries{"Item.PropertyChange(CompanyName)", "Item.PropertyChange(Department)"}));
  // Setting a value it already has raises nothing.
  log.Clear();
  contact->SetField("CompanyName", "Acme");
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace qv::outlook::testing
