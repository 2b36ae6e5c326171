// The explorer's import, mail-linking and synchronisation commands in the
// program, on the shipped default folder set: two contacts of the user's
// own Contacts imported with "Export to Quorvel", synchronised with "Synchronize Contact"; a
// received mail linked with "LinkMail" and so never linked again by the
// mail timer; "Import Data" with its table dialog, whose "Select MDB" lists
// a database's importable tables; "_New Company" opening a new company.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::RoadScriptPlace;

// Two contacts of the user's own Contacts, both selected.
constexpr const char* kTwoPersonalContacts =
    "folder Contacts\n"
    "new\n"
    "set FullName \"Ada Lovelace\"\n"
    "set Email1Address ada@example.com\n"
    "close save\n"
    "new\n"
    "set FullName \"Bea Sync\"\n"
    "set Email1Address bea@example.com\n"
    "close save\n"
    "folder Contacts\n"
    "select 1 2\n";

// The script saves two contacts and selects both, runs the export, answers its boxes, then lists
// the folder named by Folder("Contacts"). The count in the message and the two names in that list
// together show that the whole selection was copied.
TEST_F(ItemEventScenario, ExportToQuorvelImportsTheSelectedPersonalContactsAfterItsQuestions) {
  // The lines after the click answer the command's boxes in the order they appear, so a question
  // added, dropped or moved shifts each later answer onto the wrong box.
  auto r = Run(std::string(kTwoPersonalContacts) +
               "click \"Export to Quorvel\"\n"
               "Selected\n"
               "Yes\n"
               "No\n"
               "No\n"
               "No\n"
               "OK\n" +
               Folder("Contacts") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  const std::string asked = test::PrintedAfter(r.out, "click \"Export to Quorvel\"");
  EXPECT_TRUE(Has(asked, "Import selected Contact(s) or import ALL Contacts from this folder?")) << asked;
  EXPECT_TRUE(Has(r.out, "You have chosen to import 2 Contact Item(s) into Quorvel.")) << r.out;
  EXPECT_TRUE(Has(r.out, "Import Complete!")) << r.out;
  // Commands are echoed in the output, so the names typed while creating the contacts occur there
  // too. Searching only what items printed keeps them from satisfying this check.
  const std::string copies = test::PrintedAfter(r.out, "items");
  EXPECT_TRUE(Has(copies, "Ada Lovelace") && Has(copies, "Bea Sync")) << copies;
}

TEST_F(ItemEventScenario, SynchronizeContactAsksForTheSelectedPersonalContactsAndSynchronisesThem) {
  auto r = Run(std::string(kTwoPersonalContacts) +
               "click \"Synchronize Contact\"\n"
               "Yes\n" +
               Folder("Contacts") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click \"Synchronize Contact\""),
                  "Sync 2 selected Personal Contact(s) to the Quorvel Contacts folder?"))
      << r.out;
  // One run has to cover the whole selection: with two contacts selected the trace still holds a
  // single Initialize, not one per contact.
  EXPECT_EQ(CountOf(r.trace, "modSync SynchronizeContacts Initialize"), 1u);
  const std::string copies = test::PrintedAfter(r.out, "items");
  EXPECT_TRUE(Has(copies, "Ada Lovelace") && Has(copies, "Bea Sync")) << copies;
}

TEST_F(ItemEventScenario, LinkMailLinksTheSelectedReceivedMailAndTheMailTimerLeavesIt) {
  // Set before Run, so that the script's wait 30 passes on the virtual clock.
  onVirtualClock = true;
  // Held for the whole test, as in the import test below: these two scripts name their files by
  // relative path.
  RoadScriptPlace place;
  // The contact is saved before the mail arrives, so there is something to link to. The wait comes
  // after LinkMail to give the mail timer its chance at the same mail, and only then are the links
  // read.
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Bea Link\"\n"
               "set Email1Address bea@example.com\n"
               "close save\n"
               "receive docs/examples/mail-linking-road/bea-order.eml\n"
               "folder Inbox\n"
               "select 1\n"
               "click LinkMail\n"
               "No\n"
               "wait 30\n"
               "open 1\n"
               "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name\n"
               "close\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  // Item(1) shows just the first link, so a second linking would go unnoticed here; the trace
  // count below covers that.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"),
            "= Bea Link\n")
      << r.out;
  // Linked once, by the command: the timer's queue no longer held it.
  EXPECT_EQ(CountOf(r.trace, "modQuorvel LinkIncomingMail Initialize"), 1u);
}

TEST_F(ItemEventScenario, ImportDataShowsTheTableDialogWhoseSelectMdbListsADatabasesTables) {
  RoadScriptPlace place;
  // Each path answers the file dialog opened by the cmdBrowse before it. Both databases are picked
  // in one dialog session, and cmdCancel leaves it without importing.
  auto r = Run(
      "click \"Import Data\"\n"
      "click cmdBrowse\n"
      "platform/ado/tests/data/DateTestDatabase.mdb\n"
      "click cmdBrowse\n"
      "docs/examples/import-road/sample.sqlite\n"
      "click cmdCancel\n"
      "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_TRUE(Has(r.out, "== Import Access Data (frmImportTables) ==")) << r.out;
  EXPECT_TRUE(Has(r.out, "[open file: Select Database File]")) << r.out;
  // The Access fixture's one table has no folder in the default set.
  const std::string access = test::PrintedAfter(r.out, "click cmdBrowse", 1);
  const std::string emptyList = "  Frame1 frame: \"DateTestDatabase.mdb\"\n  lstTables list:\n";
  // Compares the end of the output, so any table row after the list header fails. The expected
  // text is 57 characters: 200 printed characters are cut from 143. The min keeps shorter output
  // from wrapping the unsigned subtraction, which would make substr throw; 20 characters are
  // compared whole.
  EXPECT_EQ(access.substr(access.size() - std::min(access.size(), emptyList.size())), emptyList) << access;
  // The 2 picks the second cmdBrowse. The rows must follow the header directly, in this order and
  // unticked.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click cmdBrowse", 2), "  Frame1 frame: \"sample.sqlite\"\n"
                                                                   "  lstTables list:\n"
                                                                   "    #1   [ ] Associations Contacts to Companies\n"
                                                                   "    #2   [ ] Companies\n"
                                                                   "    #3   [ ] Contacts\n"))
      << r.out;
}

TEST_F(ItemEventScenario, NewCompanyOpensAnUnsavedCompanyOfTheSet) {
  // Both evals must run before close discard, while the new company is still the active
  // inspector's item.
  auto r = Run(
      "click \"_New Company\"\n"
      "eval Application.ActiveInspector.CurrentItem.Parent.Name\n"
      "eval Application.ActiveInspector.CurrentItem.EntryID\n"
      "close discard\n" +
      Folder("Companies") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Parent.Name"), "= Companies\n")
      << r.out;
  // Outlook assigns an EntryID when an item is first saved, so nothing may follow the equals sign.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.EntryID"), "= \n")
      << "not saved";
  EXPECT_EQ(test::PrintedAfter(r.out, "items"), "(no items)\n") << "closed without saving, nothing is left";
}

}  // namespace
}  // namespace qv::host
