// The restriction of a contact's tab page, one case per kind of page.
#include "addin/commandbars/tab_page_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/outlook/view_filter.h"

namespace qv::modCommandBar {
namespace {

TEST(TabPageFilterTest, EachKindOfPageHasItsRestrictionAndSortField) {
  struct Case {
    const char* what;
    // Filled by position: field prefix, page name, alias of the item's folder, aliases of the
    // association's folders, whether the item itself is left out, its key, and whether it is
    // saved.
    TabPageFilterInput in;
    std::string restriction;
    std::string sort;
  };
  // Folder aliases are compared without regard to case, so "contacts" and "Contacts" count as one
  // folder joined to itself, and "CONTACTS" still matches the first side. Link fields are matched
  // with a semicolon after the key, the search key fields without one. The key a"b'c is escaped
  // for the quotes around it: a""b'c inside double quotes, a"b''c inside single ones.
  const std::vector<Case> cases = {
      {"an association joining one folder to itself",
       {"qv", "Contacts to Contacts", "Contacts", {"contacts", "Contacts"}, false, "K1", true},
       R"([qvLinks] = "K1;")", "qvLinks"},
      {"an association whose first side is the item's",
       {"qv", "Contacts to Companies", "CONTACTS", {"Contacts", "Companies"}, false, "K1", true},
       R"([qvAssociatingSearchKey] = "K1")", "qvAssociatingSearchKey"},
      {"an association whose second side is the item's",
       {"xy", "Contacts to Companies", "Companies", {"Contacts", "Companies"}, false, "K1", true},
       R"([xyAssociatedSearchKey] = "K1")", "xyAssociatedSearchKey"},
      {"an unsaved item's association page",
       {"qv", "Contacts to Companies", "Contacts", {"Contacts", "Companies"}, false, "K1", false},
       R"([qvAssociatingSearchKey] = "oParentItem.EntryID")", "qvAssociatingSearchKey"},
      {"documents", {"qv", "DOCUMENTS", "Contacts", {}, false, "K1", true},
       R"([Mileage] = "K1;" OR [qvLinks] = "K1;")", ""},
      {"an unsaved item's documents", {"qv", "Documents", "Contacts", {}, false, "K1", false},
       R"([Mileage] = "oParentItem.EntryID;" OR [qvLinks] = "oParentItem.EntryID;")", ""},
      {"an ordinary page", {"qv", "Tasks", "Contacts", {}, false, "K1", true}, R"([qvLinks] = "K1;")", "qvLinks"},
      {"a contacts page leaves the contact out", {"zz", "Contacts", "Contacts", {}, true, "K1", true},
       R"([zzLinks] = "K1;" AND [qvSearchKey] <> 'K1')", "qvLinks"},
      {"a key with quotes stays one value", {"qv", "Contacts", "Contacts", {}, true, R"(a"b'c)", true},
       R"([qvLinks] = "a""b'c;" AND [qvSearchKey] <> 'a"b''c')", "qvLinks"},
      {"one association alias is no association", {"qv", "Tasks", "Contacts", {"Tasks"}, false, "K1", true},
       R"([qvLinks] = "K1;")", "qvLinks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TabPageFilter f = TabPageRestriction(c.in);
    EXPECT_EQ(f.restriction, c.restriction);
    EXPECT_EQ(f.sortField, c.sort);
    // Comparing texts alone would accept a wrong expectation, so each restriction also goes
    // through the check for view filters, which must not throw.
    EXPECT_NO_THROW(outlook::CheckViewRestriction(f.restriction)) << "the view control takes it";
  }
}

// The marker puts the folder first and the sort field second, joined by a spaced hyphen.
TEST(TabPageFilterTest, TheSortMarkerNamesTheFolderAndTheField) {
  EXPECT_EQ(TabPageSortMarker("Contacts", "qvLinks"), "Sort Contacts - qvLinks");
}

}  // namespace
}  // namespace qv::modCommandBar
