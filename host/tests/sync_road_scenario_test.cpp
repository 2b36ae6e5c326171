// The road of a personal contact into the folder set's Contacts, on the
// shipped default folder set, as the example scripts
// docs/examples/sync-road.txt and sync-road-restart.txt walk it over two
// runs of the program: with "Synchronize Personal Contacts" set to "On
// Startup, On Close", a flagged contact of the user's own Contacts gets its
// copy in the set's Contacts when the program ends, a phone number changed
// in that copy reaches the personal contact at the next end, and the set's
// Contacts hand out their columns and a contact's row as recordsets.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, TheExampleSyncRoadSynchronisesAPersonalContactBothWays) {
  const std::string road = qv::testing::SourceText("docs/examples/sync-road.txt");
  ASSERT_FALSE(road.empty());
  auto first = Run(road);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_FALSE(Has(first.err, "error:")) << first.err;
  EXPECT_EQ(test::PrintedAfter(first.out, "eval Application.ClientObject.FolderFieldsToRS(Application.ClientObject."
                                          "GetFolderByAlias(\"Contacts\")).Fields(1).Name"),
            "= FullName\n");
  EXPECT_EQ(test::PrintedAfter(first.out, "eval Application.ClientObject.FolderFieldsToRS(Application.ClientObject."
                                          "GetFolderByAlias(\"Contacts\"), \"full;comp\").Fields.Count"),
            "= 2\n");
  EXPECT_TRUE(InOrder(first.trace, {"modSync SynchronizeContacts Initialize", "modSync SynchronizeContacts Terminate"}));

  auto again = Run(qv::testing::SourceText("docs/examples/sync-road-restart.txt"));
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(test::PrintedAfter(again.out, "items"), "1. ContactItem  Bea Sync\n") << again.out;
  EXPECT_TRUE(Has(again.out, "= Bea Sync\n")) << again.out;
  EXPECT_TRUE(Has(again.out, "= 555 0100\n")) << again.out;
  // The start-up ran the synchronisation too: nothing had changed.
  EXPECT_EQ(CountOf(again.trace, "modSync SynchronizeContacts Initialize"), 2u);

  // The personal contact now has the phone changed in the copy; there is
  // still one copy.
  auto check = Run(
      "folder Contacts\nitems\nopen 1\nget BusinessTelephoneNumber\nclose\n" + Folder("Contacts") + "items\nquit\n");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(test::PrintedAfter(check.out, "get BusinessTelephoneNumber"), "BusinessTelephoneNumber = 555 0199\n")
      << check.out;
  EXPECT_EQ(test::PrintedAfter(check.out, "items", 2), "1. ContactItem  Bea Sync\n") << check.out;
}

}  // namespace
}  // namespace qv::host
