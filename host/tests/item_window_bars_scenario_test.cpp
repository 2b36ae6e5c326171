// The item windows' command bars through the program, on the shipped
// default folder set: a company window gets the product's controls on its
// Standard bar and the bar "Quorvel" with its item buttons, named after the
// folder of the selected tab page, the Links and Mail bars, and the
// Activity bar whose boxes list the shipped pick lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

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

}  // namespace
}  // namespace qv::host
