// An item window's commands on its linked items through the program, on the
// shipped default folder set, as docs/examples/linked-items-commands-road.txt
// walks them: the activity bar's "Linked Journal" answered Yes, the links
// bar's related list, "Reply" on a contact's E-Mail tab and "New Message to
// Contact(s)" on a company's Contacts tab.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

TEST_F(ItemEventScenario, AnItemWindowsCommandsOnItsLinkedItemsRunAsAPersonClicksThem) {
  onVirtualClock = true;
  const std::string road = qv::testing::SourceText("docs/examples/linked-items-commands-road.txt");
  ASSERT_FALSE(road.empty());
  auto r = Run(road + "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;

  // "Linked Journal", answered Yes: a journal in front of the appointment
  // with the appointment's fields, linked to Ada and her company, the
  // appointment attached.
  EXPECT_TRUE(Has(r.out, "[box: Quorvel] Set Journal Fields from Appointment?")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"),
                  "2.   Inspector  Design review - Appointment\n3. * Inspector  Design review - Journal Entry\n"))
      << r.out;
  const std::string journal = PrintedAfter(r.out, "fields");
  for (const char* field : {"Subject = Design review\n", "Body = The engine drawings\n", "Categories = Customer\n",
                            "Type = Meeting\n", "Start = 1/12/2026 10:00:00 AM\n", "End = 1/12/2026 11:30:00 AM\n",
                            "Duration = 90\n", "Companies = Analytical Engines\n"}) {
    EXPECT_TRUE(Has(journal, field)) << field << journal;
  }
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count"), "= 2\n");
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName"),
            "= Design review\n");

  // The related journals: the saved journal, once.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "bars"), "   [Related]\n      1 entry: Design review\n")) << r.out;

  // "Reply" on Ada's E-Mail tab answers the mail, with its links.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "3. * Inspector  RE: Engine plans - Message\n")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get Subject"), "Subject = RE: Engine plans\n");
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count", 2), "= 2\n");
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"), "= Ada Lovelace\n");

  // "New Message to Contact(s)": a new mail to Ada, linked to her and her
  // company, its names checked in its own window; no keys sent.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 3), "3. * Inspector  Untitled - Message\n")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "get To"), "To = ada@example.com\n");
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Count", 3), "= 2\n");
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name", 2),
            "= Ada Lovelace\n");
  const std::string actions = PrintedAfter(r.out, "actions");
  EXPECT_TRUE(Has(actions, "CheckNames in Untitled - Message\n")) << actions;
  EXPECT_FALSE(Has(actions, "SendKeys")) << actions;

  // Each command through its row of the dispatcher's chain.
  EXPECT_TRUE(InOrder(r.trace, {"modCommandBar oCommandBarButton_Click - Linked Journal|1| Initialize",
                                "modCommandBar oCommandBarButton_Click - Related Journals|1|Journals Initialize",
                                "modCommandBar oCommandBarButton_Click - Reply|1|Reply Initialize",
                                "modCommandBar oCommandBarButton_Click - New Message to Contact(s)|1|New Message to "
                                "Contact(s) Initialize"}));
}

}  // namespace
}  // namespace qv::host
