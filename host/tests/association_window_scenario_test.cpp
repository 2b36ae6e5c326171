// A new association item made from the window of one of the two entities it
// joins, on the shipped default folder set: it opens without a fault, and
// the side of the entity whose window it came from carries that entity's
// name and EntryID, the other side stays empty, and only the other side's
// button can be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kAssociationWindowPage =
    "Application.ActiveInspector.ModifiedFormPages.Item(\"Association\").Controls.Item(\"";

// The value a "get FIELD" line printed, or "(missing)".
std::string AssociationWindowValue(const std::string& out, const std::string& field) {
  const std::string start = field + " = ";
  const auto at = out.find("\n" + start);
  if (at == std::string::npos) return "(missing)";
  const auto from = at + 1 + start.size();
  return out.substr(from, out.find('\n', from) - from);
}

TEST_F(ItemEventScenario, ANewAssociationOpensFromTheWindowOfEitherEntity) {
  struct AssociationWindowRow {
    const char* what;
    const char* folder;      // the entity's folder
    std::string entity;      // the field set to name it, and its value
    const char* nameField;
    const char* filledSide;  // "Associating" or "Associated"
    const char* emptySide;
  };
  const std::vector<AssociationWindowRow> rows = {
      {"from a company's window: the company is the associated side", "Companies", "Acme Side Ltd", "CompanyName",
       "Associated", "Associating"},
      {"from a contact's window: the contact is the associating side", "Contacts", "Ann Side", "FullName",
       "Associating", "Associated"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string filled = std::string("qv") + row.filledSide;
    const std::string empty = std::string("qv") + row.emptySide;
    auto r = Run(Folder(row.folder) + "new\nset " + row.nameField + " \"" + row.entity +
                 "\"\n"
                 "save\n"
                 "get EntryID\n"
                 // New in the association folder while the entity's window is
                 // the active one: the association is made from it.
                 "eval Application.ClientObject.GetFolderByAlias(\"Associations Contacts to Companies\")"
                 ".Items.Add.Display\n"
                 "get " + filled + "Entity\nget " + filled + "EntryID\nget " + empty + "Entity\nget " + empty +
                 "EntryID\nget Account\n"
                 "eval " + kAssociationWindowPage + "cmd" + row.filledSide + "Entity\").Enabled\n" +
                 "eval " + kAssociationWindowPage + "cmd" + row.emptySide + "Entity\").Enabled\n" +
                 "close discard\nclose discard\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(Has(r.out, "AssociationItemOpen - ")) << r.out;
    const std::string entryId = AssociationWindowValue(r.out, "EntryID");
    ASSERT_TRUE(!entryId.empty() && entryId != "(missing)") << r.out;
    EXPECT_EQ(AssociationWindowValue(r.out, filled + "Entity"), row.entity);
    EXPECT_EQ(AssociationWindowValue(r.out, filled + "EntryID"), entryId);
    EXPECT_EQ(AssociationWindowValue(r.out, empty + "Entity"), "");
    EXPECT_EQ(AssociationWindowValue(r.out, empty + "EntryID"), "");
    EXPECT_EQ(AssociationWindowValue(r.out, "Account"), entryId);
    // The filled side's button is disabled, the empty side's enabled.
    EXPECT_TRUE(Has(r.out, "Entity\").Enabled\n= False\n> eval")) << r.out;
    EXPECT_TRUE(Has(r.out, "Entity\").Enabled\n= True\n> close")) << r.out;
    EXPECT_TRUE(InOrder(r.trace, {"clsGeneral AssociationItemOpen Initialize", "clsGeneral AssociationItemOpen Terminate",
                                  "clsAssociations oAssociationItem_Open Terminate"}));
  }
}

}  // namespace
}  // namespace qv::host
