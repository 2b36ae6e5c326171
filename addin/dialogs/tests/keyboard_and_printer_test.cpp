// clsKeyBoard's keystrokes and the common dialog's default printer, as the
// timers' deferred actions reach them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/keyboard.h"
#include "platform/windows/keyboard.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

class KeyboardAndPrinterTest : public testing::EnvironmentTest {
 protected:
  std::vector<std::pair<int, bool>> Keys() {
    std::vector<std::pair<int, bool>> keys;
    for (const auto& e : env.Keyboard().Events()) keys.emplace_back(e.virtualKey, e.up);
    return keys;
  }
};

TEST_F(KeyboardAndPrinterTest, ModifiersGoDownFirstAndUpBeforeTheKey) {
  using Keys = std::vector<std::pair<int, bool>>;
  struct Case {
    const char* name;
    bool useShift;
    bool useCtrl;
    Keys expected;
  };
  const int shift = win::vk::Shift, ctrl = win::vk::Control;
  const std::vector<Case> cases = {
      {"Ctrl+K", false, true, {{ctrl, false}, {'K', false}, {ctrl, true}, {'K', true}}},
      {"Shift asked for", true, false, {{shift, false}, {'K', false}, {shift, true}, {'K', true}}},
      {"both", true, true,
       {{shift, false}, {ctrl, false}, {'K', false}, {ctrl, true}, {shift, true}, {'K', true}}},
      {"neither", false, false, {{'K', false}, {'K', true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestEnvironment fresh;
    KeyBoard keyboard;
    keyboard.SendKeys("k", c.useShift, c.useCtrl);
    Keys keys;
    for (const auto& e : fresh.Keyboard().Events()) keys.emplace_back(e.virtualKey, e.up);
    EXPECT_EQ(keys, c.expected);
  }
}

TEST_F(KeyboardAndPrinterTest, ACharacterTheLayoutShiftsGetsShiftWithoutBeingAsked) {
  KeyBoard keyboard;
  keyboard.SendKeys("K", false, false);
  EXPECT_EQ(Keys(), (std::vector<std::pair<int, bool>>{
                        {win::vk::Shift, false}, {'K', false}, {win::vk::Shift, true}, {'K', true}}));
}

TEST_F(KeyboardAndPrinterTest, TheDefaultPrinterIsSetAndReadBack) {
  env.Printers().Add("Office Printer");
  env.Printers().Add("HP LaserJet 4 Plus on LPT1");
  CommonDialog dialog;
  EXPECT_TRUE(dialog.SetSystemDefaultPrinter("HP LaserJet 4 Plus on LPT1"));
  EXPECT_EQ(env.Printers().DefaultPrinter(), "HP LaserJet 4 Plus on LPT1");
  EXPECT_FALSE(dialog.SetSystemDefaultPrinter("No Such Printer"));
  EXPECT_EQ(env.Printers().DefaultPrinter(), "HP LaserJet 4 Plus on LPT1");
}

}  // namespace
}  // namespace qv::dialogs
