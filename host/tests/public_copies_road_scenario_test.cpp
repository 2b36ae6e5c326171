// The road of a personal appointment to its public copy, on the shipped
// default folder set, as the example script docs/examples/public-copies-road.txt
// walks it: an appointment of the user's own Calendar with Bea as recipient,
// saved and closed, is linked to Bea and has one copy in the set's
// Appointments that carries its search key; changed and closed again it
// still has one, showing the change; made private, its copy is gone and the
// appointment itself stays.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kCopiesRoadCopyKey =
    "eval Application.ClientObject.GetFieldValueFromItem(Application.ClientObject.GetFolderByAlias(\"Appointments\")."
    "Items.Item(1), \"qvSearchKey\")";
constexpr const char* kCopiesRoadItemKey =
    "eval Application.ClientObject.GetSearchKey(Application.ActiveInspector.CurrentItem)";
constexpr const char* kCopiesRoadAppointments = "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Appointments\"";

TEST_F(ItemEventScenario, TheExampleRoadKeepsOnePublicCopyOfAPersonalAppointment) {
  std::ifstream file(qv::testing::SourcePath("docs/examples/public-copies-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  auto r = Run(script.str());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // Saved and closed: one copy, which carries the appointment's key; the
  // appointment is linked to Bea.
  const std::string copy = "folder: \\\\Public Folders\\All Public Folders\\Quorvel\\Appointments\n";
  EXPECT_EQ(test::PrintedAfter(r.out, kCopiesRoadAppointments, 1), copy);
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 1), "1. AppointmentItem  Plan review\n") << r.out;
  const std::string copyKey = test::PrintedAfter(r.out, kCopiesRoadCopyKey);
  ASSERT_EQ(copyKey.rfind("= ", 0), 0U) << copyKey;
  EXPECT_GT(copyKey.size(), 4U);
  EXPECT_EQ(test::PrintedAfter(r.out, kCopiesRoadItemKey), copyKey);
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count"), "= 1\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"),
            "= Bea Link\n");

  // Changed and closed again: still one copy, the change in it.
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 2), "1. AppointmentItem  Plan review\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out,
                               "eval Application.ClientObject.GetFolderByAlias(\"Appointments\").Items.Item(1).Location"),
            "= Room 7\n");

  // Made private: no copy; the appointment stays in the Calendar.
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 3), "(no items)\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 4), "1. AppointmentItem  Plan review\n") << r.out;

  // Each copy was kept by the window's close.
  EXPECT_TRUE(InOrder(r.trace, {"clsAppointmentItem oAppointmentItem_Close Initialize",
                                "ClientObject SyncPublicCopy Initialize", "ClientObject SyncPublicCopy Terminate"}))
      << r.out;
}

// A personal distribution list among the recipients: each member the set
// knows is linked, though the list itself is no contact of the set.
TEST_F(ItemEventScenario, APublicCopyLinksTheMembersOfAPersonalDistributionList) {
  auto r = Run(
      "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Contacts\"\n"
      "new\nset FullName \"Bea Link\"\nset Email1Address bea@example.com\nclose save\n"
      "new\nset FullName \"Cy Member\"\nset Email1Address cy@example.com\nclose save\n"
      "folder Contacts\n"
      "new IPM.DistList\nset Subject Team\nto bea@example.com\nto cy@example.com\nto nobody@example.com\n"
      "close save\n"
      "folder Calendar\n"
      "new\nset Subject \"Team review\"\nto Team\nsave\nclose save\n"
      "open 1\n"
      "eval Application.ActiveInspector.CurrentItem.Recipients.Item(1).AddressEntry.Type\n"
      "eval Application.ActiveInspector.CurrentItem.Links.Count\n"
      "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name\n"
      "eval Application.ActiveInspector.CurrentItem.Links.Item(2).Name\n"
      "close discard\n"
      "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Appointments\"\n"
      "items\n"
      "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "to Team"), "recipient: Team (resolved)\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Recipients.Item(1).AddressEntry.Type"),
            "= MAPIPDL\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count"), "= 2\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"),
            "= Bea Link\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(2).Name"),
            "= Cy Member\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "items"), "1. AppointmentItem  Team review\n") << r.out;
}

}  // namespace
}  // namespace qv::host
