// The recent-items list through the program, on the shipped default folder
// set: a contact whose window closes is offered in the explorer's "Recent"
// box at once, the next session offers it again (the list is stored in the
// personal folder when the program ends and read at the start), and a task
// is never listed. The rows run in order on one profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kRecentBox = "Application.ActiveExplorer.CommandBars.FindControl(, , \"Recent\")";

TEST_F(ItemEventScenario, TheRoadOfTheRecentItemsList) {
  const std::string count = std::string("eval ") + kRecentBox + ".ListCount\n";
  const std::string first = std::string("eval ") + kRecentBox + ".List(1)\n";
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> output;  // shown, in this order
    std::vector<std::string> trace;   // in this order
  } rows[] = {
      {"a contact whose window closes is listed at once",
       Folder("Contacts") + "new\nset FullName \"Rita Recent\"\nclose save\n" + Folder("Contacts") +
           "open 1\nclose\nactivate 1\n" + count + first + "quit\n",
       {"= 1\n", "= Rita Recent\n"},
       {"modQVL LoadRecentFiles Initialize", "clsInspector oInspector_Close Initialize",
        "modQVL AddItemToRecentList Initialize", "modQVL SaveRecentFiles Initialize"}},
      {"the next session reads the stored list",
       count + first + "quit\n",
       {"= 1\n", "= Rita Recent\n"},
       {"modQVL LoadRecentFiles Initialize"}},
      {"a task is never listed",
       "folder Tasks\nnew\nset Subject \"Not recent\"\nclose save\nfolder Tasks\nopen 1\nclose\nactivate 1\n" + count +
           "quit\n",
       {"= 1\n"},
       {"clsInspector oInspector_Close Initialize"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::size_t at = 0;
    for (const auto& shown : row.output) {
      const auto found = r.out.find(shown, at);
      EXPECT_NE(found, std::string::npos) << shown << " in:\n" << r.out;
      if (found != std::string::npos) at = found + shown.size();
    }
    EXPECT_TRUE(InOrder(r.trace, row.trace));
  }
}

}  // namespace
}  // namespace qv::host
