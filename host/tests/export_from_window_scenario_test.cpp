// Where "Export to Quorvel" is offered, seen from item windows in the
// program, on the shipped default folder set. A contact of the user's own
// Contacts lies outside the set: the item-window routing leaves its window
// to the client (no wrapper), so it gets none of the product's controls -
// no bar "Quorvel", no print button and no export entry of its own; the
// contact reaches the set through the explorer's "Export to Quorvel". A
// contact of the set's Contacts gets the product's controls but no export
// entry: it is neither outside the set nor in the user's own Contacts.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kExportEntryLookup =
    "eval TypeName(Application.ActiveInspector.CommandBars.FindControl(, , \"Export to Quorvel\"))";

TEST_F(ItemEventScenario, AContactOfTheUsersOwnContactsKeepsTheClientsWindowAndIsExportedFromTheExplorer) {
  auto r = Run(std::string("folder Contacts\n"
                           "new\n"
                           "set FullName \"Ada Outside\"\n"
                           "set Email1Address ada@example.com\n"
                           "close save\n"
                           "folder Contacts\n"
                           "open 1\n"
                           "bars\n") +
               kExportEntryLookup +
               "\n"
               "close\n"
               "select 1\n"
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

  const std::string window = test::PrintedAfter(r.out, "bars");
  // The client's own bars are there; none of the product's.
  EXPECT_TRUE(Has(window, "Standard\n")) << window;
  EXPECT_FALSE(Has(window, "Quorvel\n")) << window;
  EXPECT_FALSE(Has(window, "[QV Print]")) << window;
  EXPECT_FALSE(Has(window, "[Views]")) << window;
  EXPECT_EQ(test::PrintedAfter(r.out, kExportEntryLookup), "= Nothing\n") << r.out;
  EXPECT_EQ(CountOf(r.trace, "clsCommandBar SetObject Initialize"), 0u);

  // The explorer's road takes the same contact into the set.
  EXPECT_TRUE(Has(r.out, "You have chosen to import 1 Contact Item(s) into Quorvel.")) << r.out;
  EXPECT_TRUE(Has(r.out, "Import Complete!")) << r.out;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items"), "Ada Outside")) << r.out;
}

TEST_F(ItemEventScenario, AContactOfTheSetsContactsHasTheProductsControlsButNoExportEntry) {
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Bea Inside\"\n"
               "save\n"
               "bars\n" +
               kExportEntryLookup +
               "\n"
               "close discard\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  const std::string window = test::PrintedAfter(r.out, "bars");
  EXPECT_TRUE(Has(window, "  Print [QV Print]\n")) << window;
  EXPECT_EQ(test::PrintedAfter(r.out, kExportEntryLookup), "= Nothing\n") << r.out;
}

}  // namespace
}  // namespace qv::host
