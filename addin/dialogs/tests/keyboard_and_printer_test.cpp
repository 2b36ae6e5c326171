// clsKeyBoard's keystrokes and the common dialog's default printer, as the
// timers' deferred actions reach them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/keyboard.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/keyboard.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

// Sends text through KeyBoard and compares the key events that the environment's keyboard
// recorded, in order. Keys() turns the recording into pairs of virtual key and release flag, so
// {'K', false} is K going down and {'K', true} is K coming up. Recordings add up over several
// SendKeys calls until they are cleared. The last test leaves keystrokes aside and sets the
// default printer through the common dialog.
class KeyboardAndPrinterTest : public testing::EnvironmentTest {
 protected:
  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::test::FakeStatusWindow status;
  std::shared_ptr<KeyBoard> MakeKeyBoard() { return std::make_shared<KeyBoard>(tracer, objects, status); }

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
  // Modifiers are nested: Shift goes down before Ctrl and comes up after it, and both are up
  // before the letter is released. With both asked for, one character makes six events.
  const std::vector<Case> cases = {
      {"Ctrl+K", false, true, {{ctrl, false}, {'K', false}, {ctrl, true}, {'K', true}}},
      {"Shift asked for", true, false, {{shift, false}, {'K', false}, {shift, true}, {'K', true}}},
      {"both", true, true,
       {{shift, false}, {ctrl, false}, {'K', false}, {ctrl, true}, {shift, true}, {'K', true}}},
      {"neither", false, false, {{'K', false}, {'K', true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row an empty recording. The keystrokes go to this newest environment, so the
    // events are read from it and not through Keys(), which reads the fixture's.
    testing::TestEnvironment fresh;
    MakeKeyBoard()->SendKeys("k", c.useShift, c.useCtrl);
    Keys keys;
    for (const auto& e : fresh.Keyboard().Events()) keys.emplace_back(e.virtualKey, e.up);
    EXPECT_EQ(keys, c.expected);
  }
}

// Upper and lower case share the virtual key 'K'; the capital differs by the Shift pair put around
// it, the same four events as "k" with Shift asked for.
TEST_F(KeyboardAndPrinterTest, ACharacterTheLayoutShiftsGetsShiftWithoutBeingAsked) {
  MakeKeyBoard()->SendKeys("K", false, false);
  EXPECT_EQ(Keys(), (std::vector<std::pair<int, bool>>{
                        {win::vk::Shift, false}, {'K', false}, {win::vk::Shift, true}, {'K', true}}));
}

// Shift is decided afresh for each character. Unasked, "Ab" makes four events for A and two for b,
// six in all; asked for, both letters get the pair and the total is eight.
TEST_F(KeyboardAndPrinterTest, ShiftGoesWithTheCapitalOnlyUnlessAskedForEveryCharacter) {
  using KeyList = std::vector<std::pair<int, bool>>;
  const int shift = win::vk::Shift;
  MakeKeyBoard()->SendKeys("Ab", false, false);
  EXPECT_EQ(Keys(), (KeyList{{shift, false}, {'A', false}, {shift, true}, {'A', true}, {'B', false}, {'B', true}}));
  // Without this the second comparison would begin with the six events of the first call.
  env.Keyboard().ClearRecords();
  MakeKeyBoard()->SendKeys("Ab", true, false);
  EXPECT_EQ(Keys(), (KeyList{{shift, false}, {'A', false}, {shift, true}, {'A', true},
                          {shift, false}, {'B', false}, {shift, true}, {'B', true}}));
}

TEST_F(KeyboardAndPrinterTest, EachKeyCarriesItsScanCode) {
  struct Case {
    char ch;
    int vk;
    int scan;
    bool shift;
  };
  // Characters on the same key share both codes and differ in the shift flag alone, as '1' and '!'
  // do with scan code 0x02.
  const std::vector<Case> cases = {
      {'k', 'K', 0x25, false}, {'Q', 'Q', 0x10, true}, {'1', '1', 0x02, false}, {'!', '1', 0x02, true},
      {' ', 0x20, 0x39, false}, {'\r', 0x0D, 0x1C, false}, {'\t', 0x09, 0x0F, false}, {'@', '2', 0x03, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.ch));
    EXPECT_EQ(KeyBoard::KeyOf(static_cast<unsigned char>(c.ch)),
              (KeyPress{static_cast<std::uint8_t>(c.vk), static_cast<std::uint8_t>(c.scan), c.shift}));
  }
  // Ctrl is asked for while Shift comes from the capital, so both sources are combined. A release
  // repeats the scan code of its press.
  MakeKeyBoard()->SendKeys("K", false, true);
  std::vector<std::pair<int, int>> scans;
  for (const auto& e : env.Keyboard().Events()) scans.emplace_back(e.virtualKey, e.scanCode);
  EXPECT_EQ(scans, (std::vector<std::pair<int, int>>{{win::vk::Shift, 0x2A}, {win::vk::Control, 0x1D}, {'K', 0x25},
                                                      {win::vk::Control, 0x1D}, {win::vk::Shift, 0x2A}, {'K', 0x25}}));
}

TEST_F(KeyboardAndPrinterTest, TheMessagePumpRunsAfterEachCharacterAndNotForAnEmptyText) {
  auto keyboard = MakeKeyBoard();
  std::vector<std::size_t> keysAtPump;
  env.Loop().AddPumpHook([&](std::uint64_t) { keysAtPump.push_back(env.Keyboard().Events().size()); });
  keyboard->SendKeys("", false, false);
  EXPECT_TRUE(keysAtPump.empty());
  EXPECT_TRUE(env.Keyboard().Events().empty());
  keyboard->SendKeys("abc", false, false);
  // A lower-case letter makes two events, so counts of 2, 4 and 6 place a pump after each letter;
  // a single pump at the end would give just 6.
  EXPECT_EQ(keysAtPump, (std::vector<std::size_t>{2, 4, 6}));
}

TEST_F(KeyboardAndPrinterTest, AScriptTypesThroughTheKeystrokeObject) {
  auto keyboard = MakeKeyBoard();
  EXPECT_EQ(TypeNameOf(Variant(std::static_pointer_cast<Object>(keyboard))), "clsKeyBoard");
  // The arguments keep the order of the direct call: text, Shift, Ctrl.
  CallMember(Variant(std::static_pointer_cast<Object>(keyboard)), "SendKeys", {Variant("k"), Variant(false), Variant(true)});
  EXPECT_EQ(Keys(), (std::vector<std::pair<int, bool>>{
                        {win::vk::Control, false}, {'K', false}, {win::vk::Control, true}, {'K', true}}));
}

TEST_F(KeyboardAndPrinterTest, TheDefaultPrinterIsSetAndReadBack) {
  env.Printers().Add("Office Printer");
  env.Printers().Add("HP LaserJet 4 Plus on LPT1");
  DialogHookModule hooks;
  gCommonDialog dialog{hooks};
  EXPECT_TRUE(dialog.SetSystemDefaultPrinter("HP LaserJet 4 Plus on LPT1"));
  EXPECT_EQ(env.Printers().DefaultPrinter(), "HP LaserJet 4 Plus on LPT1");
  // An unknown name is reported by the result and leaves the earlier default in place.
  EXPECT_FALSE(dialog.SetSystemDefaultPrinter("No Such Printer"));
  EXPECT_EQ(env.Printers().DefaultPrinter(), "HP LaserJet 4 Plus on LPT1");
}

}  // namespace
}  // namespace qv::dialogs
