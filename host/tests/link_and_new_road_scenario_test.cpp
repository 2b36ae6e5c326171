// An item window's own link-to and new-item buttons through the program, on
// the shipped default folder set: the links bar's link-to entry opens a
// search window on its folder, whose "Link and Close" links the item chosen
// there and closes it; a tab page's New button makes an item of the page's
// folder associated with the open item; New Association makes an item of
// the pair's association folder. The example script in docs/examples runs
// the road.
#include <gtest/gtest.h>

#include <algorithm>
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

// Whether the trace holds, in this order, entries that begin with each of
// the texts (the link-to entries' Tags end in the item's EntryID).
::testing::AssertionResult LinkRoadBeginsInOrder(const std::vector<std::string>& trace,
                                                 const std::vector<std::string>& starts) {
  auto at = trace.begin();
  for (const auto& start : starts) {
    at = std::find_if(at, trace.end(), [&](const std::string& entry) { return entry.rfind(start, 0) == 0; });
    if (at == trace.end()) return ::testing::AssertionFailure() << "missing in order: " << start;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ItemEventScenario, AnItemWindowsLinkToAndNewButtonsRunAsAPersonClicksThem) {
  std::ifstream file(qv::testing::SourcePath("docs/examples/link-and-new-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  auto r = Run(script.str() + "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // The link-to entry opened a search window on the companies, in front,
  // with the link bar.
  EXPECT_EQ(PrintedAfter(r.out, "windows"),
            "1.   Explorer  Contacts - Quorvel\n2. * Explorer  Companies - Quorvel\n3.   Inspector  Ada Lovelace - "
            "Contact\n")
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "bars"), "Quorvel Link\n  Link and Close [QV CLink]\n  Link Item(s) [QV Link]"))
      << r.out;
  // "Link and Close" closed it and the contact's window is in front again,
  // its link list holding the company's search key.
  EXPECT_EQ(PrintedAfter(r.out, "windows", 2), "1.   Explorer  Contacts - Quorvel\n2. * Inspector  Ada Lovelace - Contact\n")
      << r.out;
  const std::string keyLine = PrintedAfter(
      r.out, "eval Application.ClientObject.GetSearchKey(Application.ActiveExplorer.Selection.Item(1))");
  ASSERT_EQ(keyLine.rfind("= ", 0), 0U) << r.out;
  const std::string companyKey = keyLine.substr(2, keyLine.size() - 3);
  ASSERT_FALSE(companyKey.empty());
  EXPECT_TRUE(Has(PrintedAfter(r.out, "get qvLinks"), companyKey + ";")) << r.out;

  // The tab page's New button: an opportunity in front of the contact.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "2.   Inspector  Ada Lovelace - Contact\n3. * Inspector  Untitled"))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Parent.Name"), "= Opportunities\n")
      << r.out;
  // The company's page: a contact taking the company's name, and an
  // association item of the pair's folder.
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Parent.Name", 2), "= Contacts\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get CompanyName"), "CompanyName = Analytical Engines\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Parent.Name", 3),
            "= Contacts to Companies\n")
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get MessageClass"), "MessageClass = IPM.Contact.QVAssociation\n") << r.out;

  // The road of the clicks: the link-to entry's wrapper opens the search
  // window and hands the click on to the dispatcher; the search window's
  // button reaches the linking through the first stage; the new item is
  // opened with the contact as its associated item.
  EXPECT_TRUE(LinkRoadBeginsInOrder(
      r.trace, {"clsCommandBarButton oCommandBarButton_Click - QV Link to Company;",
                "modCommandBar oCommandBarButton_Click - QV Link to Company;",
                "clsCommandBarButton oCommandBarButton_Click - QV CLink|1|&Link and Close Initialize",
                // The window closed with its button: the exit line names
                // the button as it is then.
                "clsCommandBarButton oCommandBarButton_Click - |0|",
                "clsCommandBarButton oCommandBarButton_Click - QV New;Alias=Opportunities|1|&New Opportunity Initialize",
                "modQVL SetAssociated Initialize", "modQVL CommonAssociatedProperty Initialize",
                "clsCommandBarButton oCommandBarButton_Click - QV New;Alias=Opportunities|1|&New Opportunity Terminate",
                "clsCommandBarButton oCommandBarButton_Click - QV New Association|1|Ne&w Association Initialize",
                "clsCommandBarButton oCommandBarButton_Click - QV New Association|1|Ne&w Association Terminate"}));
  // The item window's own commands end the click: no dispatcher for them.
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - QV New;Alias=Opportunities|1|&New Opportunity "
                             "Initialize"),
            0U);
}

// Every entry of the links bar's Link popup on the shipped set opens a
// search window on its own folder: the singular alias of each Tag finds its
// folder again (plural first, then as written).
TEST_F(ItemEventScenario, EveryLinkToEntryOfAContactsWindowOpensASearchWindowOnItsFolder) {
  const std::vector<std::string> folders = {"Companies", "Contacts", "Opportunities", "Appointments", "Tasks",
                                            "Journals",  "Notes",    "E-Mail",        "Documents"};
  std::string script = Folder("Contacts") + "new\nset FullName \"Ada Lovelace\"\nsave\nclose save\nopen 1\n";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The contact's window comes after the explorers opened so far.
    script += "click \"Link/" + folders[i] + "\"\nwindows\nactivate " + std::to_string(i + 3) + "\n";
  }
  auto r = Run(script + "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", static_cast<int>(i) + 1),
                    std::to_string(i + 2) + ". * Explorer  " + folders[i] + " - Quorvel\n"))
        << folders[i] << "\n" << r.out;
  }
}

}  // namespace
}  // namespace qv::host
