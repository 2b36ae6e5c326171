// The Outlook Bar group and the explorer's Shortcuts popup through the
// program, on the shipped default folder set: after the first start both
// list the set's folders; a popup entry's Tag leads to its folder.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, TheOutlookBarGroupAndTheShortcutsPopupListTheSetsFolders) {
  const std::string group = "Application.ActiveExplorer.Panes(\"OutlookBar\").Contents.Groups.Item(\"Quorvel\")";
  const std::string popup = "Application.ActiveExplorer.CommandBars.FindControl(, , \"Shortcuts\").Controls";
  auto r = Run("eval " + popup + ".Item(2).Caption\n"
               "eval " + popup + ".Item(2).Tag\n"
               "eval " + popup + ".Item(3).Caption\n"
               "eval " + popup + ".Count > 10\n"
               "eval " + group + ".Name\n"
               "eval " + group + ".Shortcuts.Item(2).Name\n"
               "eval " + group + ".Shortcuts.Item(3).Name\n"
               "eval Application.ActiveExplorer.Panes(\"OutlookBar\").CurrentGroup.Name\n"
               "eval Application.ClientObject.QuorvelBarShortCut(" + group +
               ", Application.ClientObject.GetFolderByAlias(\"Opportunities\")).Name\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The toolbar's Shortcuts popup: a button per folder, its Tag the way to
  // the folder.
  EXPECT_TRUE(Has(r.out, ".Item(2).Caption\n= Companies\n")) << r.out;
  EXPECT_TRUE(Has(r.out, ".Item(2).Tag\n= QV GOTO=")) << r.out;
  EXPECT_TRUE(Has(r.out, ".Item(3).Caption\n= Contacts\n")) << r.out;
  EXPECT_TRUE(Has(r.out, ".Count > 10\n= True\n")) << r.out;
  // The group, named after the root folder, current, with the set's folders
  // in the default list's order.
  EXPECT_TRUE(Has(r.out, "> eval " + group + ".Name\n= Quorvel\n")) << r.out;
  EXPECT_TRUE(Has(r.out, ".Shortcuts.Item(2).Name\n= Companies\n")) << r.out;
  EXPECT_TRUE(Has(r.out, ".Shortcuts.Item(3).Name\n= Contacts\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "CurrentGroup.Name\n= Quorvel\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\"Opportunities\")).Name\n= Opportunities\n")) << r.out;
  EXPECT_FALSE(Has(r.err, "error")) << r.err;
}

}  // namespace
}  // namespace qv::host
