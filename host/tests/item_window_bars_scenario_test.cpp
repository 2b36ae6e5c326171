// The item windows' command bars through the program, on the shipped
// default folder set: a company window gets the product's controls on its
// Standard bar and the bar "Quorvel" with its item buttons, named after the
// folder of the selected tab page, the Links and Mail bars, and the
// Activity bar whose boxes list the shipped pick lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, ACompanyWindowGetsItsBars) {
  const std::string activity = "eval Application.ActiveInspector.CommandBars(\"Quorvel Activity\")";
  auto r = Run(Folder("Companies") + "new\nset FullName \"Acme Ltd\"\nsave\nbars\n" + activity +
               ".FindControl(, , \"QV Regarding\").ListCount\n" + activity +
               ".FindControl(, , \"QV Status\").List(1)\n" + activity +
               ".FindControl(, , \"QV Result\").ListCount\n" +
               "page Contacts pick mpgQVItems Tasks\nbars\nclose discard\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The first page lists the company's contacts; choosing Tasks re-aims the
  // item buttons at the tasks.
  const std::vector<std::string> shown = {
      "Standard\n",
      "Print [QV Print]\n",
      " [Views]\n",
      "Quorvel\n",
      "New Contact [QV New;Alias=Contacts]\n",
      "Open Contact [QV Open;Alias=Contacts]\n",
      "Delete [QV Delete]\n",
      "Link Contacts [Quorvel Search;Alias=Contacts]\n",
      "Help [QVL Help]\n",
      "Quorvel Activity\n",
      "Status:- [QV Status]\n",
      "Result [QV Result]\n",
      "Regarding: [QV Regarding]\n",
      "Category: [QV Category]\n",
      "Quorvel Mail\n",
      "Link to Quorvel [Link to Quorvel]\n",
      "Quorvel Links\n",
      "Links [Links]\n",
      "Open [QV Open Link]\n",
      "Link [Links Popup]\n",
      "Recent [Recent]\n",
      "Related Items [Related Items]\n",
      // The activity bar lists the shipped pick lists.
      "= 7\n",
      "= Completed\n",
      "= 7\n",
      "done: pick mpgQVItems \"Tasks\"",
      "New Task [QV New;Alias=Tasks]\n",
      "Open Task [QV Open;Alias=Tasks]\n",
      "Link Tasks [Quorvel Search;Alias=Tasks]\n"};
  std::size_t at = 0;
  for (const auto& line : shown) {
    const auto found = r.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in:\n" << r.out;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_TRUE(InOrder(r.trace, {"clsCommandBar SetObject Initialize", "mod2007 CleanUpCommandBars Initialize",
                                "modQVL AddCommandBarControl Initialize", "modQVL AddComboBox Initialize",
                                "clsMultiPage SetCommandBarOpenItems Initialize",
                                "clsMultiPage SetCommandBarNewItems Initialize", "modQVL FillViewsCombo Initialize"}));
}

TEST_F(ItemEventScenario, TheExampleRoadShowsTheItemWindowsBarsAsAPersonTriesThem) {
  std::ifstream file(qv::testing::SourcePath("docs/examples/item-window-bars.txt"));
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  auto r = Run(script.str());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error")) << r.err;
  EXPECT_FALSE(Has(r.out, "not built yet")) << r.out;

  // The explorer's Shortcuts popup and the Outlook Bar group list the set's
  // folders.
  const std::string explorer = test::PrintedAfter(r.out, "bars", 1);
  EXPECT_TRUE(Has(explorer, "  Shortcuts [Shortcuts]\n")) << explorer;
  EXPECT_TRUE(Has(explorer, "\n    Companies [QV GOTO=")) << explorer;
  EXPECT_TRUE(Has(explorer, "\n    Opportunities [QV GOTO=")) << explorer;
  EXPECT_TRUE(Has(r.out, ".Shortcuts.Item(2).Name\n= Companies\n")) << r.out;

  // The company's window, its Contacts page selected.
  const std::string company = test::PrintedAfter(r.out, "bars", 2);
  const std::vector<std::string> companyShows = {
      "Standard\n",
      "  Save and Close [Save and Close] (1975)\n",
      "  Print [QV Print]\n",
      "   [Views]\n      shows \"Quorvel\"; 2 entries: Quorvel | Recently Changed\n",
      "Quorvel\n",
      "  New Contact [QV New;Alias=Contacts]\n",
      "  Link Contacts [Quorvel Search;Alias=Contacts]\n",
      "Quorvel Activity\n",
      "  Status:- [QV Status]\n      5 entries: Completed | Deferred | In Progress | Not Started | Waiting on Someone "
      "Else\n",
      "  Result [QV Result]\n      7 entries: Left Message | No Answer",
      "  Regarding: [QV Regarding]\n      7 entries: Complaint | Contract Renewal",
      "  Category: [QV Category]\n      6 entries: Competitor | Customer",
      "Quorvel Mail\n",
      "Quorvel Links\n",
      "  Links [Links]\n",
      "  Link [Links Popup]\n    Companies [QV Link to Company;",
      "  Recent [Recent]\n      3 entries: (empty) | Acme Ltd | Bea Link\n"};
  std::size_t at = 0;
  for (const auto& line : companyShows) {
    const auto found = company.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in:\n" << company;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "page Contacts", 1), "\n    Bea Link\n")) << r.out;

  // The Tasks tab re-captions the item buttons; a view chosen in Views is
  // the page's view.
  const std::string tasks = test::PrintedAfter(r.out, "bars", 3);
  EXPECT_TRUE(Has(tasks, "  New Task [QV New;Alias=Tasks]\n")) << tasks;
  EXPECT_TRUE(Has(tasks, "  Link Tasks [Quorvel Search;Alias=Tasks]\n")) << tasks;
  EXPECT_FALSE(Has(tasks, "Alias=Contacts]")) << tasks;
  EXPECT_EQ(test::PrintedAfter(r.out, "choose Views Recently Changed"), "chose Recently Changed in Views\n");
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "page Contacts", 2), "  ovcQVItems view: Recently Changed\n")) << r.out;

  // The contact's Links list names its company (by its company name).
  const std::string contact = test::PrintedAfter(r.out, "bars", 4);
  EXPECT_TRUE(Has(contact, "  Links [Links]\n      shows \"Acme Ltd\"; 1 entry: Acme Ltd\n")) << contact;

  // On the contact the company in Recent is refused: an association joins
  // them, and no link is made.
  const std::string refused = test::PrintedAfter(r.out, "choose Recent Acme Ltd");
  EXPECT_TRUE(Has(refused, "an association is required between [Bea Link] and [Acme Ltd]")) << refused;
  EXPECT_EQ(test::PrintedAfter(r.out, "get qvLinks", 1), test::PrintedAfter(r.out, "get qvLinks", 2));

  // On the appointment the contact is linked and, after Yes, a required
  // attendee with its SMTP address.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "choose Recent Bea Link"),
                  "[box: Quorvel] Add Recent Item as a Recipient to this Appointment?"))
      << r.out;
  EXPECT_NE(test::PrintedAfter(r.out, "get qvPrimaryContactSearchKey").find("qvPrimaryContactSearchKey = "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Recipients.Count"), "= 1\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Recipients(1).Address"),
            "= bea@example.com\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Recipients(1).Type"), "= 1\n");
  const std::string appointment = test::PrintedAfter(r.out, "bars", 5);
  EXPECT_TRUE(Has(appointment, "  Status:- [QV Appointment Status]\n      shows \"Not Started\"")) << appointment;
  EXPECT_TRUE(Has(appointment, "  Invite Attendees (1086)\n")) << appointment;

  // A task's own window has its Activity bar.
  const std::string task = test::PrintedAfter(r.out, "bars", 6);
  EXPECT_TRUE(Has(task, "Quorvel Activity\n  Status:- [QV Status]\n")) << task;
  EXPECT_TRUE(Has(task, "  Regarding: [QV Regarding]\n")) << task;
}

}  // namespace
}  // namespace qv::host
