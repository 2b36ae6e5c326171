// The road of an association item through the program, on the shipped
// default folder set: a new association that links nothing cannot be saved,
// one made by the script's ClientObject between a contact and a company is
// opened, changed, saved and closed, and a change of its Outlook links has
// its link fields rebuilt at the next save. The rows run in order on one
// profile: the later ones open the association the second one made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kAssociationFolder = "Associations\\Contacts to Companies";

TEST_F(ItemEventScenario, TheRoadOfAnAssociationItem) {
  const std::string contacts = "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Item(1)";
  const std::string companies = "Application.ClientObject.GetFolderByAlias(\"Companies\").Items.Item(1)";
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> output;  // shown, each of them
    std::vector<std::string> trace;   // in this order
    std::vector<std::string> absent;  // nowhere in the trace
  } rows[] = {
      {"a new association that links nothing is refused and nothing is stored",
       Folder(kAssociationFolder) +
           "new\n"
           "set Mileage 7\n"
           "save\n"
           "OK\n"
           "close discard\n" +
           Folder(kAssociationFolder) + "items\nquit\n",
       {"This item cannot be saved until a valid association has been established.", "not saved", "(no items)"},
       {"clsAssociations oAssociationItem_Open Initialize", "modQVL SetAssociated Initialize",
        "clsGeneral AssociationItemOpen Initialize", "clsAssociations oAssociationItem_Open Terminate",
        "clsAssociations oAssociationItem_Write Initialize", "clsAssociations oAssociationItem_Write Terminate",
        "clsAssociations ShutDown Initialize"},
       {"modQVL CommonWriteEventHandler Initialize", "clsGeneral WriteNewItemID Initialize"}},
      {"an association of a contact and a company is opened, changed, saved and closed",
       Folder("Contacts") + "new\nset FullName \"Ann Road\"\nclose save\n" + Folder("Companies") +
           "new\nset CompanyName \"Road Works\"\nclose save\n"
           "eval TypeName(Application.ClientObject.CreateAssociationItem(" +
           contacts + ", " + companies + "))\n" + Folder(kAssociationFolder) +
           "open 1\n"
           "set Mileage 12\n"
           "save\n"
           "close save\n" +
           Folder(kAssociationFolder) + "open 1\nget FileAs\nget Mileage\nclose discard\nquit\n",
       {"= ContactItem", "FileAs = Ann Road to Road Works", "Mileage = 12"},
       {"clsAssociations oAssociationItem_Open Terminate", "clsAssociations oAssociationItem_PropertyChange Initialize",
        "modQVL LogFieldChanges Initialize", "clsAssociations oAssociationItem_Write Initialize",
        "modQVL CommonWriteEventHandler Initialize", "clsAssociations oAssociationItem_Write Terminate",
        "clsAssociations oAssociationItem_Close Initialize", "clsInspector oInspector_Close Initialize",
        "clsGeneral CloseItem Initialize", "clsAssociations ShutDown Initialize",
        "clsAssociations oAssociationItem_Close Terminate"},
       {}},
      {"a change of its Outlook links rebuilds its link fields at the save",
       Folder(kAssociationFolder) +
           "open 1\n"
           "eval Application.ActiveInspector.CurrentItem.Links.Add(" +
           contacts + ").Name\nsave\nclose save\nquit\n",
       {"= Ann Road", "saved"},
       {"clsAssociations oAssociationItem_PropertyChange Initialize", "clsAssociations oAssociationItem_Write Initialize",
        "modQVL UpdateQvLinks Initialize", "modQVL CommonWriteEventHandler Initialize",
        "clsAssociations oAssociationItem_Write Terminate"},
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& shown : row.output) EXPECT_TRUE(Has(r.out, shown)) << shown << " in:\n" << r.out;
    EXPECT_TRUE(InOrder(r.trace, row.trace));
    for (const auto& entry : row.absent) EXPECT_EQ(CountOf(r.trace, entry), 0U) << entry;
    // One close of a window ends its wrapper once.
    EXPECT_EQ(CountOf(r.trace, "clsAssociations ShutDown Initialize"),
              CountOf(r.trace, "clsAssociations oAssociationItem_Open Initialize"));
  }
}

}  // namespace
}  // namespace qv::host
