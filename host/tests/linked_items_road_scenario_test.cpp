// Working on an item's linked items from its own window, through the
// program on the shipped default folder set: a company's Contacts page opens
// the contact selected there, Open Association opens the contact with the
// association item that joins the two (made on Yes when there is none, found
// the next time whichever side the company is on), the links bar opens the
// entry chosen, and its Remove refuses a link an association holds and
// removes a plain one after asking; the company's page switches to its
// association items and back, its search window links a contact, and a new
// message goes to the contact selected on its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

std::string LinkedItemsRoad() {
  std::ifstream file(qv::testing::SourcePath("docs/examples/linked-items-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  return script.str();
}

TEST_F(ItemEventScenario, TheLinkedItemsRoadRunsAsAPersonClicksIt) {
  const std::string road = LinkedItemsRoad();
  ASSERT_FALSE(road.empty());
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;

  // The page's Open: Ada's window in front of the company's.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 1), "3. * Inspector  Ada Lovelace - Contact")) << r.out;
  // Open Association: no association item yet, asked once; Yes makes it
  // and it opens in front of Ada's window.
  const std::string asked =
      "An Association for [Ada Lovelace] does not exist. Do you wish to create this Association?";
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Open Association\"", 1), asked)) << r.out;
  for (int nth : {2, 4}) {
    const std::string windows = PrintedAfter(r.out, "windows", nth);
    EXPECT_TRUE(Has(windows, "3.   Inspector  Ada Lovelace - Contact")) << windows;
    EXPECT_TRUE(Has(windows, "4. * Inspector  Ada Lovelace to Analytical Engines - Contact")) << windows;
  }
  // The second time it is found: no question.
  EXPECT_FALSE(Has(PrintedAfter(r.out, "click \"QV Open Association\"", 2), "[box:")) << r.out;
  EXPECT_EQ(r.out.find(asked), r.out.rfind(asked)) << r.out;
  // The links bar lists Ada; its Open opens her window.
  EXPECT_EQ(PrintedAfter(r.out, "choose Links #1", 1), "chose Ada Lovelace in Links\n") << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "3. * Inspector  Ada Lovelace - Contact")) << r.out;

  // Remove on Ada's links bar: the association holds the company's link,
  // which stays in her list.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Remove Link\"", 1),
                  "You cannot remove the link to this Contact because an Association exists between [Ada "
                  "Lovelace] and [Analytical Engines]."))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "choose Links #1", 3), "chose Analytical Engines in Links\n") << r.out;
  // The appointment's plain link: No keeps it, Yes removes it; the
  // company's link stays.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Remove Link\"", 2),
                  "Are you sure you wish to remove the link to Ada Lovelace?"))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count", 1), "= 2\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count", 2), "= 1\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Item.CompanyName"),
            "= Analytical Engines\n")
      << r.out;

  // The company's window once more: the page shows the association items,
  // then the linked items again; the search window links the contact
  // chosen; the new message is addressed to Ada and linked to her.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Quorvel Direct\"", 1), "clicked View Associations")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "page Contacts", 1), "    Ada Lovelace to Analytical Engines\n")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Quorvel Direct\"", 2), "clicked View Contacts")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "page Contacts", 2), "    Ada Lovelace\n")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Link and Close\"", 2), "Linking 1 item(s)...")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 5), "3. * Inspector  Untitled - Message")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get To"), "To = ada@example.com\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"), "= Ada Lovelace\n")
      << r.out;
  // Each of these buttons reaches its row of the dispatcher's chain.
  for (const std::string tag : {"Quorvel Direct", "Related Contacts", "New Message to Contact(s)"}) {
    const std::string entry = "modCommandBar oCommandBarButton_Click - " + tag;
    EXPECT_TRUE(std::any_of(r.trace.begin(), r.trace.end(), [&](const std::string& e) { return e.starts_with(entry); }))
        << tag;
  }

  // The road of the clicks: the item window's own open commands end at the
  // first stage (the links box's entry was found by its IDs); Remove goes
  // down the dispatcher's chain.
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - QV Open Link|1|Open Initialize"), 0U);
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - QV Open Association|1|Open Asso&ciation "
                             "Initialize"),
            0U);
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsCommandBarButton oCommandBarButton_Click - QV Open;Alias=Contacts|1|O&pen "
                                   "Contact Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - QV Open Association|1|Open "
                                   "Asso&ciation Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - QV Open Link|1|Open Initialize",
                                   "clsCommandBarButton oCommandBarButton_Click - QV Remove Link|1|Remove Initialize",
                                   "modCommandBar oCommandBarButton_Click - QV Remove Link|1|Remove Initialize",
                               }));
}

}  // namespace
}  // namespace qv::host
