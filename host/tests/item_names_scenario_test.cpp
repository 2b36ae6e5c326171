// The product's own records in the program's lists and window captions, on
// the shipped default folder set: an item is named by its folder class's
// display field, and a record that field leaves empty by what it is - an
// association by the two items it joins, a company's history item by what
// changed on which company - never "(no subject)".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, RecordsAreListedAndCaptionedByWhatTheyJoinOrRecord) {
  const std::string contact = "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Item(1)";
  const std::string company = "Application.ClientObject.GetFolderByAlias(\"Companies\").Items.Item(1)";
  // The history switched on as an administrator does it (the shipped set's
  // 11th parameter, "Log Field Changes"), a contact and a company made, the
  // company changed, the two joined by an association.
  auto made = Run(Folder("System\\Parameters") + "open 11\nset Body True\nclose save\n" + Folder("Contacts") +
                  "new\nset FullName \"Ann Road\"\nsave\nclose save\n" + Folder("Companies") +
                  "new\nset CompanyName \"Road Works\"\nset BusinessAddressCity \"Leeds\"\nsave\nclose save\n"
                  "open 1\nset BusinessAddressCity \"Hull\"\nclose save\n"
                  "eval TypeName(Application.ClientObject.CreateAssociationItem(" +
                  contact + ", " + company + "))\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  ASSERT_TRUE(Has(made.out, "= ContactItem\n")) << made.out;

  auto history = Run(Folder("System\\Field Changes") + "items\nquit\n");
  ASSERT_EQ(history.status, 0) << history.out << history.err;
  const std::string changed = ItemNumber(history.out, "Changes to Road Works: BusinessAddressCity");
  ASSERT_FALSE(changed.empty()) << history.out;

  struct NamedRow {
    const char* what;
    std::string script;
    std::vector<std::string> shown;
  };
  const std::vector<NamedRow> rows = {
      {"an association by the two items it joins, in its folder's list and its window",
       Folder("Associations\\Contacts to Companies") + "items\nopen 1\nwindows\n",
       {"1. ContactItem  Ann Road to Road Works\n", "* Inspector  Ann Road to Road Works - Contact\n"}},
      {"history items by what changed on which item; a contact's by its name, as the log names it",
       Folder("System\\Field Changes") + "items\n",
       {"PostItem  Road Works added: CompanyName", "PostItem  Changes to Road Works: BusinessAddressCity\n",
        "PostItem  Ann Road\n", "PostItem  Ann Road to Road Works added: "}},
      {"a company's history item's window", Folder("System\\Field Changes") + "open " + changed + "\nwindows\n",
       {"* Inspector  Changes to Road Works: BusinessAddressCity - Discussion\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.script + "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& text : row.shown) EXPECT_TRUE(Has(r.out, text)) << text << " in:\n" << r.out;
    EXPECT_FALSE(Has(r.out, "(no subject)")) << r.out;
    EXPECT_FALSE(Has(r.out, "Untitled")) << r.out;
  }
}

}  // namespace
}  // namespace qv::host
