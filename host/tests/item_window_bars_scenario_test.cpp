// The item windows' command bars through the program, on the shipped
// default folder set: a company window gets the product's controls on its
// Standard bar and the bar "Quorvel" with its item buttons; a contact of
// the user's own Contacts folder only the export entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, ACompanyWindowGetsItsBars) {
  auto r = Run(Folder("Companies") + "new\nset FullName \"Acme Ltd\"\nbars\nclose discard\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> shown = {"Standard\n",           "Print [QV Print]\n", " [Views]\n",
                                          "Quorvel\n",            "[QV New]\n",         "[QV Open]\n",
                                          "Remove Item [QV Delete]\n", "[Quorvel Search]\n", "Help [QVL Help]\n"};
  std::size_t at = 0;
  for (const auto& line : shown) {
    const auto found = r.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in:\n" << r.out;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_TRUE(InOrder(r.trace, {"clsCommandBar SetObject Initialize", "mod2007 CleanUpCommandBars Initialize",
                                "modQVL AddCommandBarControl Initialize", "modQVL AddComboBox Initialize"}));
}

}  // namespace
}  // namespace qv::host
