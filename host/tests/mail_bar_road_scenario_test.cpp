// The mail bar and the tab-page buttons through the program, on the
// shipped default folder set, after Ada Lovelace was linked to Analytical
// Engines: a received mail from Ada linked to her by "Link to Quorvel", its
// attachment chosen in the save attachments dialog becoming a document item
// linked to the mail while the other stays on it, "Create Contact" for a
// known and for an unknown sender, a new mail's "&Recipients" list filled
// under the status window; on the company's window the view toggle there
// and back, "Link Contacts" opening the search window on the page's folder,
// and a company never saved saved first - or, when its save fails, said so
// with no search window opened.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

// Ada and her company, linked as the commands' road leaves them.
std::string AdaAndHerCompany() {
  return std::string(R"(folder "\\Public Folders\All Public Folders\Quorvel\Companies"
click "New Item"
set CompanyName "Analytical Engines"
click "Save and Close"
folder "\\Public Folders\All Public Folders\Quorvel\Contacts"
click "New Item"
set FullName "Ada Lovelace"
set Email1Address ada@example.com
click "Link/Companies"
select 1
click "Link and Close"
click "Save and Close"
)");
}

TEST_F(ItemEventScenario, AReceivedMailIsLinkedItsChosenAttachmentSavedAndItsSenderCaptured) {
  // The mail timer's filing runs only when the script waits.
  onVirtualClock = true;
  const std::string plans = folder.Write("plans.doc", "the engine's plans").string();
  const std::string notes = folder.Write("notes.txt", "notes").string();
  auto r = Run(AdaAndHerCompany() + "receive ada@example.com \"Plans\" " + plans + " " + notes + R"(
folder Inbox
open 1
click "Link to Quorvel"
eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name
click "Save Attachments"
click cmdClearAll
check lstFiles plans.doc
click cmdOK
eval Application.ActiveInspector.CurrentItem.Attachments.Count
eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName
click "Create Contact"
Yes
windows
close
close save
folder "\\Public Folders\All Public Folders\Quorvel\Documents"
items
open 1
eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name
close
receive bea@example.com "Hello" )" + notes + R"(
folder Inbox
items
open 2
click "Create Contact"
windows
get Email1Address
close discard
close
folder Inbox
new
to ada@example.com
set Subject "Engines"
click "Link to Quorvel"
click "&Recipients"
bars
close discard
quit
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // Linked to Ada, whom the mail's address names.
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"), "= Ada Lovelace\n")
      << r.out;
  // The dialog lists both; only plans.doc chosen: it becomes a document
  // item linked as the mail is, and both stay on the mail.
  const std::string dialog = PrintedAfter(r.out, "click \"Save Attachments\"");
  EXPECT_TRUE(Has(dialog, "== Save Attachments to Documents Folder (frmSaveAttachments) ==")) << dialog;
  EXPECT_TRUE(Has(dialog, "[x] plans.doc") && Has(dialog, "[x] notes.txt")) << dialog;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdClearAll"), "cmdOK button: \"&Save\" (disabled)")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 2\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items"), "1. PostItem  plans.doc\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name", 2),
            "= Ada Lovelace\n")
      << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"modCommandBar oCommandBarButton_Click - Save Attachments|1|Save Attachments Initialize",
                                "modQVL RemoveAttachments Initialize", "ClientObject StripAttachments Initialize",
                                "modCommandBar oCommandBarButton_Click - Save Attachments|1|Save Attachments Terminate"}));

  // Ada's address: her contact is offered and opened.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Create Contact\""), "This Contact already exists in Quorvel!")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"), "* Inspector  Ada Lovelace - Contact")) << r.out;

  // A mail being written: "&Recipients" fills the list with the contacts
  // of the companies its links lead to, under the status window.
  const std::string recipients = PrintedAfter(r.out, "click \"&Recipients\"");
  EXPECT_TRUE(Has(recipients, "== Quorvel (frmStatus) ==\n  Image1 image\n  lblStatus label: \"Loading Recipients...\""))
      << recipients;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "bars"), "   [Recipients]\n      1 entry: Ada Lovelace\n")) << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"modCommandBar oCommandBarButton_Click - Load Recipients|1|&Recipients Initialize",
                                "ClientObject GetPrimaryContactsFromItem Initialize",
                                "modCommandBar oCommandBarButton_Click - Load Recipients|1|&Recipients Terminate"}));

  // An unknown sender: a new contact with the sender's address.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "* Inspector  bea@example.com - Contact")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get Email1Address"), "Email1Address = bea@example.com\n") << r.out;
}

TEST_F(ItemEventScenario, TheTabPagesToggleAndSearchOnASavedItem) {
  onVirtualClock = true;
  auto r = Run(AdaAndHerCompany() + R"(folder "\\Public Folders\All Public Folders\Quorvel\Companies"
open 1
page Contacts
click "Quorvel Direct"
page Contacts
click "Quorvel Direct"
page Contacts
click "Link Contacts"
windows
select 1
click "Link and Close"
windows
close
click "New Item"
set CompanyName "Difference Engines"
click "Link Contacts"
windows
select 1
click "Link and Close"
close
folder "\\Public Folders\All Public Folders\Quorvel\Companies"
click "New Item"
set CompanyName "Broken Engines"
eval CreateObject("ItemScenario.SaveFaults").FailNextSaves(Application.ActiveInspector.CurrentItem, 100)
click "Link Contacts"
OK
windows
close discard
items
quit
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // The toggle: the association items, then the linked items again.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "page Contacts"), "    Ada Lovelace\n")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Quorvel Direct\""), "clicked View Associations")) << r.out;
  EXPECT_FALSE(Has(PrintedAfter(r.out, "page Contacts", 2), "    Ada Lovelace\n")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Quorvel Direct\"", 2), "clicked View Contacts")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "page Contacts", 3), "    Ada Lovelace\n")) << r.out;

  // The search window on the page's folder, closed by its Link and Close.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"), "* Explorer  Contacts - Quorvel")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "* Inspector  Analytical Engines - Contact")) << r.out;

  // A company never saved is saved before its search window opens.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "* Explorer  Contacts - Quorvel")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "Inspector  Difference Engines - Contact")) << r.out;
  // One whose save fails says so and opens none.
  const std::string refused = PrintedAfter(r.out, "click \"Link Contacts\"", 3);
  // (A company's item has no subject to name it by.)
  EXPECT_TRUE(
      Has(refused, "[box: Quorvel] Unable to save this item. Please check that all required fields have been filled in!"))
      << refused;
  EXPECT_FALSE(Has(PrintedAfter(r.out, "windows", 4), "Explorer  Contacts - Quorvel")) << r.out;
  const std::string companies = PrintedAfter(r.out, "items");
  EXPECT_TRUE(Has(companies, "Difference Engines")) << companies;
  EXPECT_FALSE(Has(companies, "Broken Engines")) << companies;
}

}  // namespace
}  // namespace qv::host
