// Item windows in the program, as a person works them on the shipped
// default folder set: a contact opened, edited, saved and closed, a task
// sent, a window the product does not let open, a save the store refuses.
// What the product did is read back in order from its execution log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, ANewContactIsWrappedEditedSavedAndClosedAndItsWrapperGoes) {
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Ann Scenario\"\n"
               "save\n"
               "close save\n" +
               Folder("Contacts") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "ContactItem  Ann Scenario")) << "the contact is stored:\n" << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "ThisOutlookSession oInspectors_NewInspector Initialize",
                                   "ThisOutlookSession oInspectors_NewInspector Terminate",
                                   "clsContactItem oContactItem_Open Initialize",
                                   "modQVL SetAssociated Initialize",
                                   "modQVL CommonOpenEventHandler Initialize",
                                   "clsGeneral CommonAssociatedOpenEvent Initialize",
                                   "clsContactItem oContactItem_Open Terminate",
                                   "clsContactItem oContactItem_PropertyChange Initialize",
                                   "modQVL LogFieldChanges Initialize",
                                   "modQVL CommonPropertyChangeEventHandler Initialize",
                                   "clsContactItem oContactItem_PropertyChange Terminate",
                                   "clsContactItem oContactItem_Write Initialize",
                                   // The first save's association and link fields, then the
                                   // shared write; the client stores the contact itself.
                                   "clsGeneral WriteItem Initialize",
                                   "modQVL UpdateQvLinks Initialize",
                                   "modQVL CommonWriteEventHandler Initialize",
                                   "clsContactItem oContactItem_Write Terminate",
                                   // Written, the window holds no user changes: the item's Close
                                   // closes it without a prompt, and the window's own wrapper hears
                                   // that close and ends the item's wrapper.
                                   "clsContactItem oContactItem_Close Initialize",
                                   "mod2007 CleanUpCommandBars Initialize",
                                   "clsInspector oInspector_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                                   "clsContactItem ShutDown Initialize",
                                   "clsGeneral CloseItem Terminate",
                                   "clsInspector oInspector_Close Terminate",
                                   "clsContactItem oContactItem_Close Terminate",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Open Initialize"), 1U);
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Close Initialize"), 1U);
  EXPECT_EQ(CountOf(r.trace, "clsInspector oInspector_Close Initialize"), 1U);
}

TEST_F(ItemEventScenario, ASentTaskIsWrittenAndClosedAfterItsSendAndItsWrapperGoes) {
  // The user's own Tasks folder: a task of the folder set's is the public
  // copy of one of these.
  // The sending saves the task with its rebuilt link fields (its first
  // write); the client's save after it changes the stored task, which the
  // user's Tasks folder hands to the public copies, which ask nothing.
  auto r = Run("folder Tasks\n"
               "new\n"
               "set Subject \"Call Ann\"\n"
               "to ann@example.com\n"
               "send\n"
               "windows\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsTaskItem oTaskItem_Open Terminate",
                                   "clsTaskItem oTaskItem_Send Initialize",
                                   "modQVL CommonSendEventHandler Initialize",
                                   "clsTaskItem oTaskItem_Write Initialize",
                                   "modQVL CommonWriteEventHandler Initialize",
                                   "clsGeneral WriteNewItemID Initialize",
                                   "clsTaskItem oTaskItem_Write Terminate",
                                   "clsTaskItem oTaskItem_Send Terminate",
                                   "clsTaskItem oTaskItem_Write Initialize",
                                   "clsTaskItem oTaskItem_Write Terminate",
                                   "clsTaskItem oTaskItem_Close Initialize",
                                   "modQVL CommonCloseEventHandler Initialize",
                                   "clsGeneral CloseItem Initialize",
                                   "clsTaskItem oTaskItem_Close Terminate",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsTaskItem oTaskItem_Close Initialize"), 1U);
}

TEST_F(ItemEventScenario, AWindowInAFolderNotSetUpDoesNotOpenAndLeavesNoWrapper) {
  auto r = Run(Folder("Contacts") +
               "eval Application.ActiveExplorer.CurrentFolder.Folders.Add(\"Loose\").Name\n" + Folder("Contacts\\Loose") +
               "new IPM.Note\n"
               "OK\n"
               "windows\n" +
               Folder("Contacts") +
               "new\n"
               "set FullName \"Cy After\"\n"
               "close save\n"
               "quit\n");
  EXPECT_TRUE(Has(r.out, "This folder has not been setup for use by Quorvel! Please contact your System Administrator.") ||
              Has(r.out, "Please use the Quorvel Tab on the Folder Properties Page to configure this folder for use with "
                         "Quorvel."))
      << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsMailItem oMailItem_Open Initialize",
                                   "clsMailItem oMailItem_Open Terminate",
                                   "clsContactItem oContactItem_Open Initialize",
                                   "clsContactItem oContactItem_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsMailItem oMailItem_Close Initialize"), 0U) << "the window never showed";
  EXPECT_EQ(CountOf(r.trace, "clsInspector oInspector_Close Initialize"), 1U) << "only the contact's window closed";
  const auto windows = r.out.find("> windows\n");
  ASSERT_NE(windows, std::string::npos);
  EXPECT_FALSE(Has(r.out.substr(windows, r.out.find("> folder", windows) - windows), "Message")) << r.out;
}

TEST_F(ItemEventScenario, ASaveTheStoreRefusesIsReportedAndTheContactIsNotStored) {
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Bob Refused\"\n"
               "eval CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, "
               "100)\n"
               "save\n"
               "close discard\n"
               "quit\n");
  // The contact's write does not save the contact itself: the store's
  // refusal reaches the client's save, which reports it.
  EXPECT_TRUE(Has(r.err, "error: Unable to save this item.")) << "the save command failed:\n" << r.err;
  EXPECT_FALSE(Has(r.out, "[box: ")) << "no message of the product's:\n" << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsContactItem oContactItem_Open Terminate",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "modQVL CommonWriteEventHandler Initialize",
                                   "clsContactItem oContactItem_Write Terminate",
                                   "clsContactItem oContactItem_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Close Initialize"), 1U);
  auto after = Run(Folder("Contacts") + "items\nquit\n");
  EXPECT_FALSE(Has(after.out, "Refused")) << after.out;
}

TEST_F(ItemEventScenario, WhileFieldChangesAreLoggedAnEditedContactLeavesAHistoryItem) {
  SwitchOnFieldChangeLog();
  // The session first shows that it loaded the parameter as set, then works.
  auto r = Run("eval Application.ClientObject.GetParameter(\"Log Field Changes\", \"False\")\n" + Folder("Contacts") +
               "new\n"
               "set FullName \"Eve Logged\"\n"
               "set CompanyName \"Acme\"\n"
               "save\n"
               "close save\n" +
               Folder("System\\Field Changes") + "items\nquit\n");
  ASSERT_TRUE(Has(r.out, "> eval Application.ClientObject.GetParameter(\"Log Field Changes\", \"False\")\n= True\n"))
      << r.out << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "PostItem  Eve Logged")) << "the history names the contact:\n" << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsContactItem oContactItem_PropertyChange Initialize",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "clsFieldChange WriteFieldChanges Initialize",
                                   "clsFieldChange WriteFieldChanges Terminate",
                                   "clsGeneral CloseItem Terminate",
                               }));
}

TEST_F(ItemEventScenario, TheHistoryOfAStoredContactShowsTheValueBeforeTheChange) {
  SwitchOnFieldChangeLog();
  auto made = Run(Folder("Contacts") +
                  "new\n"
                  "set FullName \"Gil Before\"\n"
                  "set CompanyName \"Acme\"\n"
                  "close save\n"
                  "items\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string contact = ItemNumber(made.out, "Gil Before");
  ASSERT_FALSE(contact.empty()) << made.out;

  auto edited = Run(Folder("Contacts") + "open " + contact +
                    "\n"
                    "set CompanyName \"Beta\"\n"
                    "close save\n" +
                    Folder("System\\Field Changes") + "items\nquit\n");
  ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
  const std::string history = ItemNumber(edited.out, "Gil Before", true);
  ASSERT_FALSE(history.empty()) << edited.out;
  auto read = Run(Folder("System\\Field Changes") + "open " + history +
                  "\n"
                  "get qvFieldChangeType\n"
                  "get qvXML\n"
                  "close discard\nquit\n");
  EXPECT_TRUE(Has(read.out, "qvFieldChangeType = E")) << read.out;
  EXPECT_TRUE(Has(read.out, "OutlookFieldName='CompanyName'")) << read.out;
  EXPECT_TRUE(Has(read.out, "OldValue='Acme'")) << "the value before the change:\n" << read.out;
  EXPECT_TRUE(Has(read.out, "NewValue='Beta'")) << read.out;
}

TEST_F(ItemEventScenario, ANewItemClosedWithSaveLeavesTheAddedHistoryASaveBeforeTheCloseLeaves) {
  SwitchOnFieldChangeLog();
  // The client stores a new item closed with "save" after the item's Close:
  // its history is written all the same, as an added item's; one closed
  // without saving leaves none.
  auto made = Run(Folder("Contacts") + "new\nset FullName \"Hal Saved\"\nsave\nclose save\n" +
                  "new\nset FullName \"Ivy Closed\"\nclose save\n" +
                  "new\nset FullName \"Lee Dropped\"\nclose discard\n" + Folder("Companies") +
                  "new\nset CompanyName \"Jot Saved\"\nsave\nclose save\n" +
                  "new\nset CompanyName \"Kit Closed\"\nclose save\n" + Folder("System\\Field Changes") +
                  "items\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::size_t companiesAdded = 0;
  for (std::size_t at = made.out.find("added: CompanyName"); at != std::string::npos;
       at = made.out.find("added: CompanyName", at + 1)) {
    ++companiesAdded;
  }
  EXPECT_EQ(companiesAdded, 2u) << "both companies' histories:\n" << made.out;
  EXPECT_TRUE(ItemNumber(made.out, "Lee Dropped").empty()) << "a new item closed unsaved has no history:\n" << made.out;

  for (const char* name : {"Hal Saved", "Ivy Closed"}) {
    SCOPED_TRACE(name);
    const std::string history = ItemNumber(made.out, std::string("PostItem  ") + name);
    ASSERT_FALSE(history.empty()) << made.out;
    auto read = Run(Folder("System\\Field Changes") + "open " + history +
                    "\n"
                    "get qvFieldChangeType\n"
                    "get qvXML\n"
                    "close discard\nquit\n");
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    EXPECT_TRUE(Has(read.out, "qvFieldChangeType = A")) << read.out;
    EXPECT_TRUE(Has(read.out, "OutlookFieldName='FullName'")) << read.out;
    EXPECT_TRUE(Has(read.out, std::string("NewValue='") + name + "'")) << read.out;
  }
}

// The execution log as the scenarios read it: the last three cells of each
// line that hold more than spaces, whatever the nesting's empty cells, the
// padding, the line ends and a time of day without its tab before the
// module; lines of fewer cells are no entries.
TEST_F(ItemEventScenario, TheLogIsReadAsTheModuleProcedureAndStepOfEachLine) {
  const std::string pad(60, ' ');
  std::ofstream(profile() / "program" / "Quorvel.log", std::ios::binary)
      << "12/17/2026 9:45:38 AM\t" << pad << "\t35138.140\tfrmStatus    \tUserForm_Initialize    \tInitialize\r\n"
      << "12/17/2026 9:45:38 AM\t" << pad << "\t35138.140\t\t\tmodLanguage   \tTranslate   \tTerminate\r\n"
      << "12/17/2026 9:45:38 AM\t" << pad << "\t35138.190clsQvFolders  \tSetupQvLocation\tInitialize\n"
      << "\r\n"
      << pad << "\r\n"
      << "only\ttwo\r\n"
      << "one\t \t\ttwo  \r\n"
      << "a\tb\tc\t\n"
      << "x\t  lead\tp\ts\n"
      << "1.5\tp\ts\n"
      << "v1.2345abc\tp\ts\n"
      << "35138.140\tp\ts\n"
      << "last\tline\tunended";
  const std::vector<std::string> expected{"frmStatus UserForm_Initialize Initialize",
                                          "modLanguage Translate Terminate",
                                          "clsQvFolders SetupQvLocation Initialize",
                                          "a b c",
                                          "  lead p s",
                                          "1.5 p s",
                                          "v1.2345abc p s",
                                          " p s",
                                          "last line unended"};
  EXPECT_EQ(ReadTrace(), expected);
  std::filesystem::remove(profile() / "program" / "Quorvel.log");
  EXPECT_TRUE(ReadTrace().empty()) << "no log, no entries";
}

TEST_F(ItemEventScenario, WhatATestChangesInItsProfileTheNextTestDoesNotSee) {
  // A contact stored and a setting written in this test's copy of the
  // wizard's profile...
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Ida Isolated\"\n"
               "save\n"
               "close save\n" +
               Folder("Contacts") + "items\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_TRUE(Has(r.out, "ContactItem  Ida Isolated")) << r.out;
  std::ofstream(profile() / "settings.ini", std::ios::app) << "\n[Isolation]\n\"Probe\"=\"written\"\n";

  // ...are gone from the profile the next test starts on, laid as its set-up
  // lays it; the folder set the wizard made is there whole.
  LayFreshProfile();
  auto next = Run(Folder("Contacts") + "items\n" + Folder("System\\Parameters") + "items\nquit\n");
  ASSERT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_FALSE(Has(next.out, "Ida Isolated")) << next.out;
  EXPECT_TRUE(Has(next.out, "  Log Field Changes\n")) << "the folder set's parameters are there:\n" << next.out;
  std::ifstream settings(profile() / "settings.ini");
  const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(Has(text, "[Isolation]")) << text;
}

}  // namespace
}  // namespace qv::host
