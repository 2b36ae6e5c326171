// The road of a mail window in the program, on the shipped default folder
// set: a stored mail opened and closed, a mail written and sent, and a mail
// being written closed with changes, the client's question answered either
// way. What the product did is read back in order from its execution log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, AMailWindowsRoadThroughTheProgram) {
  const struct {
    const char* name;
    std::string script;
    // Texts the session prints, and texts it must not print.
    std::vector<std::string> printed;
    std::vector<std::string> notPrinted;
    // Execution-log entries in this order.
    std::vector<std::string> road;
  } rows[] = {
      {"a stored mail opened and closed without changes",
       "folder Drafts\n"
       "new\n"
       "set Subject \"Stored Scenario\"\n"
       "save\n"
       "close\n"
       "items\n"
       "open 1\n"
       "get Subject\n"
       "close\n"
       "quit\n",
       {"MailItem  Stored Scenario", "Subject = Stored Scenario"},
       {"Do you want to save changes?"},
       {"clsMailItem oMailItem_Open Initialize", "clsMailItem oMailItem_Open Terminate",
        "clsMailItem oMailItem_Write Initialize", "clsMailItem oMailItem_Write Terminate",
        "clsMailItem oMailItem_Close Initialize", "clsMailItem ShutDown Initialize", "clsGeneral CloseItem Initialize",
        "clsMailItem oMailItem_Close Terminate",
        // Opened again: the mail the opening marked read is saved silently on
        // close, as nothing of the user's is unsaved.
        "clsMailItem oMailItem_Open Initialize", "clsMailItem oMailItem_Open Terminate",
        "clsMailItem oMailItem_Close Initialize", "clsMailItem oMailItem_Write Initialize",
        "clsMailItem ShutDown Initialize", "clsMailItem oMailItem_Close Terminate"}},
      {"a mail written and sent",
       "folder Drafts\n"
       "new\n"
       "set Subject \"Sent Scenario\"\n"
       "to ann@example.com\n"
       "send\n"
       "folder \"Sent Items\"\n"
       "items\n"
       "quit\n",
       {"MailItem  Sent Scenario"},
       {"Do you want to save changes?"},
       {"clsMailItem oMailItem_Open Terminate", "clsMailItem oMailItem_PropertyChange Initialize",
        "clsMailItem oMailItem_Send Initialize",
        // Send closes the mail, saving it; its wrapper ends there.
        "clsMailItem oMailItem_Close Initialize", "clsGeneral CloseItem Initialize",
        "clsMailItem oMailItem_Close Terminate", "clsMailItem oMailItem_Send Terminate"}},
      {"a mail being written closed with changes, kept",
       "folder Drafts\n"
       "new\n"
       "set Subject \"Kept Scenario\"\n"
       "close\n"
       "Yes\n"
       "items\n"
       "quit\n",
       {"Do you want to save changes?", "MailItem  Kept Scenario"},
       {},
       {"clsMailItem oMailItem_PropertyChange Initialize", "clsMailItem oMailItem_Close Initialize",
        "clsGeneral CloseItem Initialize", "clsMailItem oMailItem_Close Terminate"}},
      {"a mail being written closed with changes, dropped",
       "folder Drafts\n"
       "new\n"
       "set Subject \"Dropped Scenario\"\n"
       "close\n"
       "No\n"
       "items\n"
       "quit\n",
       {"Do you want to save changes?"},
       {"MailItem  Dropped Scenario"},
       {"clsMailItem oMailItem_Close Initialize", "clsGeneral CloseItem Initialize",
        "clsMailItem oMailItem_Close Terminate"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& text : row.printed) EXPECT_TRUE(Has(r.out + r.err, text)) << text << " in:\n" << r.out << r.err;
    for (const auto& text : row.notPrinted) EXPECT_FALSE(Has(r.out + r.err, text)) << text << " in:\n" << r.out << r.err;
    EXPECT_TRUE(InOrder(r.trace, row.road));
    EXPECT_EQ(CountOf(r.trace, "clsMailItem oMailItem_Open Initialize"),
              CountOf(r.trace, "clsMailItem oMailItem_Close Initialize"))
        << "every opened mail window closed once";
  }
}

}  // namespace
}  // namespace qv::host
