// Linking from a form, on the shipped default folder set: a contact's button
// opens a search window on the companies, the company chosen there is handed
// back to the contact (its name and address copied, the company linked, its
// identity kept), the save rebuilds the contact's link list, and from then on
// the company's Contacts page lists the contact. The example script in
// docs/examples runs the whole road; the variants of the search window's
// buttons follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

// The value the n-th (from 1) line "<field> = <value>" printed, or
// "(missing)".
std::string FormLinkingPrinted(const std::string& out, const std::string& field, int nth = 1) {
  const std::string start = "\n" + field + " = ";
  std::size_t at = 0;
  for (int i = 0; i < nth; ++i) {
    at = out.find(start, i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "(missing)";
  }
  const auto from = at + start.size();
  return out.substr(from, out.find('\n', from) - from);
}

// The text printed after the line that echoes `command`, up to the next
// command's echo.
std::string FormLinkingAfter(const std::string& out, const std::string& command) {
  const auto at = out.find("> " + command + "\n");
  if (at == std::string::npos) return "(missing)";
  const auto from = at + command.size() + 3;
  return out.substr(from, out.find("\n> ", from) - from + 1);
}

TEST_F(ItemEventScenario, TheExampleScriptLinksAContactToTheCompanyChosenFromItsForm) {
  std::ifstream file(qv::testing::SourcePath("docs/examples/company-link-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  auto r = Run(script.str());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // The button opened the search window on the companies, which came first.
  EXPECT_EQ(FormLinkingAfter(r.out, "page General click cmdLinkCompany"),
            "done: click cmdLinkCompany\nwindow: Companies - Quorvel\n")
      << r.out;
  EXPECT_TRUE(Has(FormLinkingAfter(r.out, "bars"), "Quorvel Link\n  Link and Close [QV CLink]\n  Link Item(s) [QV Link]"))
      << r.out;
  // "Link and Close" closed it: the contact's window is in front again.
  EXPECT_EQ(FormLinkingAfter(r.out, "windows"), "1.   Explorer  Contacts - Quorvel\n2. * Inspector  Bea Link - Contact\n")
      << r.out;

  // What the company gave the contact.
  const std::string companyId = FormLinkingPrinted(r.out, "EntryID");
  ASSERT_NE(companyId, "(missing)") << r.out;
  EXPECT_EQ(FormLinkingPrinted(r.out, "CompanyName"), "Acme Ltd");
  EXPECT_EQ(FormLinkingPrinted(r.out, "BusinessAddressCity"), "Leeds");
  const std::string identity = FormLinkingPrinted(r.out, "qvPrimaryCompanyEntryID");
  EXPECT_EQ(identity.rfind(companyId + ";", 0), 0U) << "<EntryID>;<StoreID> of the company: " << identity;
  EXPECT_GT(identity.size(), companyId.size() + 1) << identity;

  // The saved contact's link list holds the company's search key.
  const std::string companyKey = FormLinkingAfter(r.out, "eval Application.ClientObject.GetSearchKey("
                                                         "Application.ActiveInspector.CurrentItem)");
  ASSERT_EQ(companyKey.rfind("= ", 0), 0U) << r.out;
  const std::string key = companyKey.substr(2, companyKey.size() - 3);
  ASSERT_FALSE(key.empty());
  EXPECT_TRUE(Has(FormLinkingPrinted(r.out, "qvLinks"), key + ";")) << r.out;
  // From then on the company's view control lists the contact.
  EXPECT_TRUE(Has(FormLinkingAfter(r.out, "page Contacts"), "\n    Bea Link\n")) << r.out;

  EXPECT_TRUE(InOrder(r.trace, {"modQuorvel CustomButtonActionByTag Initialize", "clsGeneral LoadVBForm Initialize",
                                "clsCommandBarButton oCommandBarButton_Click - QV CLink|1|&Link and Close Initialize",
                                "modQuorvel ReturnValueFromTag Initialize", "modQuorvel ReturnValueFromTag Terminate",
                                // The button went with the search window.
                                "clsCommandBarButton oCommandBarButton_Click - |0| Terminate",
                                "clsContactItem oContactItem_Write Initialize", "modQVL UpdateQvLinks Initialize"}));
}

TEST_F(ItemEventScenario, TheSearchWindowsButtonsDecideWhatBecomesOfTheWindow) {
  auto made = Run(Folder("Companies") + "new\nset CompanyName \"Acme Ltd\"\nset BusinessAddressCity \"Leeds\"\nsave\n"
                  "close save\n" + Folder("Companies") +
                  "new\nset CompanyName \"Bolt Ltd\"\nsave\nclose save\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;

  struct SearchButtonRow {
    const char* what;
    std::string choice;             // the search window's commands
    std::string companyName;        // what the contact's CompanyName holds afterwards
    std::vector<std::string> shown;  // printed, each of them
    std::string windowsAfter;       // the "windows" list after the choice
  };
  const std::vector<SearchButtonRow> rows = {
      {"Link Item(s) returns the company and keeps the search window in front", "select 1\nclick Link Item(s)\n",
       "Acme Ltd", {"clicked Link Item(s)"},
       "1.   Explorer  Contacts - Quorvel\n2. * Explorer  Companies - Quorvel\n3.   Inspector  Ann Pick - Contact\n"},
      {"two chosen companies are refused and the search window stays", "select 1 2\nclick Link and Close\nOK\n", "",
       {"You may only make a single selection when performing this action!"},
       "1.   Explorer  Contacts - Quorvel\n2. * Explorer  Companies - Quorvel\n3.   Inspector  Ann Pick - Contact\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(Folder("Contacts") + "new\nset FullName \"Ann Pick\"\npage General click cmdLinkCompany\n" +
                 row.choice + "windows\nactivate 3\nget CompanyName\nclose discard\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& shown : row.shown) EXPECT_TRUE(Has(r.out, shown)) << shown << " in:\n" << r.out;
    EXPECT_EQ(FormLinkingAfter(r.out, "windows"), row.windowsAfter) << r.out;
    EXPECT_EQ(FormLinkingPrinted(r.out, "CompanyName"), row.companyName) << r.out;
  }
}

}  // namespace
}  // namespace qv::host
