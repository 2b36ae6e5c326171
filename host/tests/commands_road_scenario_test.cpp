// The product's buttons through the program, on the shipped default folder
// set: each click reaches its wrapper's first stage, which routes it to the
// item window's own commands or down the dispatcher's chain, and the
// commands of the road do what they say: New Item makes an item with the
// folder's form, the window's Save and Close and Save and New save and
// close, a built-in New taken over makes an appointment, Logging switches
// the log, and a Tag no command matches does nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

std::string ExampleRoad() {
  std::ifstream file(qv::testing::SourcePath("docs/examples/commands-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  return script.str();
}

TEST_F(ItemEventScenario, TheCommandsRoadRunsAsAPersonClicksIt) {
  const std::string road = ExampleRoad();
  ASSERT_FALSE(road.empty());
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // New Item opens a contact with the folder's own form, in a window with
  // its wrapper; Save and Close saves it and the explorer is active again.
  EXPECT_EQ(PrintedAfter(r.out, "get MessageClass"), "MessageClass = IPM.Contact.QVContact\n") << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"), "* Explorer  Contacts - Quorvel")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "items"), "1. ContactItem  Ada Lovelace")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "items", 2), "1. ContactItem  Analytical Engines")) << r.out;
  // Ada's links bar: "Link/Companies" opens the search window on the
  // companies, whose "Link and Close" closes it again.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "* Explorer  Companies - Quorvel")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "* Inspector  Ada Lovelace - Contact")) << r.out;
  EXPECT_FALSE(Has(PrintedAfter(r.out, "windows", 3), "Companies - Quorvel")) << r.out;
  // The built-in New Appointment with Contact, taken over: an appointment
  // of the user's own Calendar, linked to Ada.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 4), "* Inspector  Untitled - Appointment")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Parent.Name"), "= Calendar\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"),
            "= Ada Lovelace\n")
      << r.out;
  EXPECT_TRUE(Has(r.out, "clicked Set Program Execution Logging Off")) << r.out;

  // The road of each click: the wrapper's first stage, the dispatcher for
  // the explorer's commands; the item window's Save and Close is the
  // client's own (1975) and reaches no dispatcher.
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsCommandBarButton oCommandBarButton_Click - QVL New|1|New Ite&m Initialize",
                                   "modCommandBar oCommandBarButton_Click - QVL New|1|New Ite&m Initialize",
                                   "modCommandBar oCommandBarButton_Click - QVL New|1|New Ite&m Terminate",
                                   "clsContactItem oContactItem_Open Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - QVL New|1|New Ite&m Terminate",
                                   "clsCommandBarButton oCommandBarButton_Click - Save and Close|1975|&Save and "
                                   "Close Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - Save and Close|1975|&Save and "
                                   "Close Terminate",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "modCommandBar oCommandBarButton_Click - Alias=Appointments;Action=Add|1106|New "
                                   "&Appointment with Contact Initialize",
                                   "clsCommandBarButton AddSelectionAsLinks Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - Logging|1|Set Program Execution "
                                   "Logging Off Initialize",
                               }));
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - Save and Close|1975|&Save and Close Initialize"),
            0U);
  // One click, one appointment.
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - Alias=Appointments;Action=Add|1106|New "
                             "&Appointment with Contact Initialize"),
            1U);
}

// Save and New closes the window and opens a new item of the same folder;
// Save and Close of a contact the store refuses (a required field left
// empty) keeps the window and says why; a Tag no command matches (the
// "Del Icon" face) does nothing.
TEST_F(ItemEventScenario, TheItemWindowsOwnButtonsKeepWhatCannotBeSaved) {
  auto r = Run(Folder("Contacts") +
               "click \"New Item\"\n"
               "set FullName \"Bea Again\"\n"
               "click \"Save and New\"\n"
               "windows\n"
               "set FullName \"Cy Required\"\n"
               "eval CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, "
               "100)\n"
               "click \"Save and Close\"\n"
               "windows\n"
               "click \"Del Icon\"\n"
               "windows\n"
               "close discard\n"
               "items\n"
               "quit\n");
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"), "* Inspector  Untitled - Contact")) << r.out;
  EXPECT_TRUE(Has(r.err, "Unable to save this item.")) << r.out << r.err;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "* Inspector  Cy Required - Contact")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "* Inspector  Cy Required - Contact")) << r.out;
  const std::string items = PrintedAfter(r.out, "items");
  EXPECT_TRUE(Has(items, "Bea Again")) << items;
  EXPECT_FALSE(Has(items, "Cy Required")) << items;
  EXPECT_TRUE(InOrder(r.trace, {"clsCommandBarButton oCommandBarButton_Click - Del Icon|1| Initialize",
                                "modCommandBar oCommandBarButton_Click - Del Icon|1| Initialize",
                                "modCommandBar oCommandBarButton_Click - Del Icon|1| Terminate"}));
}

}  // namespace
}  // namespace qv::host
