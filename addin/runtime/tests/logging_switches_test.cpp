// The switches of the execution log outside the parameters: the per-user
// setting and the marker file at start-up, and the menu button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/message_box.h"

namespace qv::runtime::test {
namespace {

using win::BoxResult;

// Runs LoggingSwitches against a faked settings store, message box and mail client.
// ApplyStartupLoggingSwitches looks at the Logging setting first and at the marker file after it;
// its result tells whether start-up goes on, not whether logging is on. DefineLoggingMode flips
// the state or only shows it, and brings the two buttons in line with it. Both work on the
// fixture's tracer, whose LoggingOn decides whether TraceExecution writes a line, so the tests
// read the outcome from the tracer, the buttons and the log file.
class StartupSwitchesTest : public RuntimeTest {
 protected:
  modQVL::LoggingSwitches switches{objects, boxes, translator, tracer};
  void SetLoggingSetting(const std::string& value) { env.Settings().SaveSetting("Quorvel", "Startup", "Logging", value); }
  std::string LoggingSetting() { return env.Settings().GetSetting("Quorvel", "Startup", "Logging", "<missing>"); }
  void ExpectQuestion(BoxResult answer) {
    env.User().ExpectBoxContaining("Program execution logging has been activated.").WithTitle("Quorvel").Answer(answer);
  }
};

TEST_F(StartupSwitchesTest, SettingTrueAsksAndYesStartsAFreshLog) {
  SetLoggingSetting("True");
  env.WriteProgramFile("Quorvel.log", "old session\r\n");
  ExpectQuestion(BoxResult::Yes);
  EXPECT_TRUE(switches.ApplyStartupLoggingSwitches());
  EXPECT_EQ(LoggingSetting(), "False");  // holds for one start only
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_TRUE(tracer.IndentLog);
  EXPECT_FALSE(LogExists());
  ASSERT_EQ(env.User().Boxes().size(), 1u);
  const auto& box = env.User().Boxes()[0].request;
  EXPECT_EQ(box.text, modQVL::kLoggingQuestion);
  EXPECT_EQ(box.style, win::mb::YesNoCancel | win::mb::Question);
}

// No and Cancel both leave logging off, keep the old log and use up the setting. They differ in
// the result alone: true lets start-up go on, false ends it.
TEST_F(StartupSwitchesTest, AnswersNoAndCancel) {
  struct Case {
    BoxResult answer;
    bool starts;
  };
  for (Case c : {Case{BoxResult::No, true}, Case{BoxResult::Cancel, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    tracer.LoggingOn = false;
    // Set again in each pass, because the answer before has turned it to "False", which asks
    // nothing.
    SetLoggingSetting("True");
    env.WriteProgramFile("Quorvel.log", "old session\r\n");
    ExpectQuestion(c.answer);
    EXPECT_EQ(switches.ApplyStartupLoggingSwitches(), c.starts);
    EXPECT_EQ(LoggingSetting(), "False");
    EXPECT_FALSE(tracer.LoggingOn);
    EXPECT_TRUE(LogExists());
    env.User().Verify();
  }
}

TEST_F(StartupSwitchesTest, CancelEndsBeforeTheMarkerFile) {
  SetLoggingSetting("True");
  // This file alone would switch logging on, so LoggingOn staying false shows that Cancel returned
  // before the file took effect.
  env.WriteProgramFile("logging.txt", "");
  ExpectQuestion(BoxResult::Cancel);
  EXPECT_FALSE(switches.ApplyStartupLoggingSwitches());
  EXPECT_FALSE(tracer.LoggingOn);
}

TEST_F(StartupSwitchesTest, OtherValuesAskNothing) {
  // The match is exact: "true" in lower case asks nothing. These values also stay as they were,
  // whereas a setting that led to the question is turned to "False".
  for (const char* value : {"False", "true", ""}) {
    SCOPED_TRACE(value);
    SetLoggingSetting(value);
    EXPECT_TRUE(switches.ApplyStartupLoggingSwitches());  // an unexpected box would fail the test
    EXPECT_EQ(LoggingSetting(), value);
    EXPECT_FALSE(tracer.LoggingOn);
  }
  env.Settings().DeleteSetting("Quorvel");
  EXPECT_TRUE(switches.ApplyStartupLoggingSwitches());
  EXPECT_FALSE(tracer.LoggingOn);
}

TEST_F(StartupSwitchesTest, MarkerFileStartsAFreshLog) {
  env.WriteProgramFile("logging.txt", "");
  env.WriteProgramFile("Quorvel.log", "old session\r\n");
  EXPECT_TRUE(switches.ApplyStartupLoggingSwitches());
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_TRUE(tracer.IndentLog);
  EXPECT_FALSE(LogExists());
  modQVL::TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(StartupSwitchesTest, DeletingAMissingLogIsNoError) {
  modQVL::DeleteExecutionLog();
  EXPECT_FALSE(LogExists());
}

// The menu button and the switch button on the explorer's bars.
class LoggingModeTest : public RuntimeTest {
 protected:
  // Built before SetUp fills objects.Application and before a test replaces translator.translate,
  // so LoggingSwitches has to see later changes to both instead of working on copies taken here.
  modQVL::LoggingSwitches switches{objects, boxes, translator, tracer};
  FakePtr menuButton = Control("Logging");
  FakePtr switchButton = Control("Switch Quorvel ON/OFF");
  std::map<std::string, FakePtr> bars;
  std::vector<std::string> searchedTags;

  void SetUp() override {
    bars["Menu Bar"] = Bar({menuButton});
    bars["Quorvel"] = Bar({switchButton});
    auto commandBars = FakeObject::Make("CommandBars");
    commandBars->WithGetter("Item", [this](Args& args) {
      auto it = bars.find(args.at(0).ToString());
      // An unknown bar raises an error, unlike an unknown tag, for which FindControl returns
      // Nothing.
      if (it == bars.end()) Raise(err::InvalidCall);
      return Variant(it->second);
    });
    auto explorer = FakeObject::Make("Explorer");
    explorer->With("CommandBars", Variant(commandBars));
    auto application = FakeObject::Make("Application");
    application->With("ActiveExplorer", Variant(explorer));
    objects.Application = Variant(application);
  }

  // Starts with neither look: State is 0 as when off, but the button is enabled and visible. Texts
  // that are still empty afterwards show that they were not written.
  static FakePtr Control(const std::string& tag) {
    auto c = FakeObject::Make("CommandBarButton");
    c->With("Tag", tag).With("State", 0).With("Caption", "").With("TooltipText", "").With("Enabled", true).With(
        "Visible", true);
    return c;
  }
  // FindControl(Type, Id, Tag): the top-level control with that Tag.
  FakePtr Bar(std::vector<FakePtr> controls) {
    auto bar = FakeObject::Make("CommandBar");
    // Captures the list by value, because the parameter is gone once Bar returns while the getter
    // is called later.
    bar->WithGetter("FindControl", [this, controls](Args& args) {
      EXPECT_EQ(args.size(), 3u) << "controls inside pop-ups are not searched";
      std::string tag = args.at(2).ToString();
      searchedTags.push_back(tag);
      for (const auto& c : controls) {
        if (c->Value("Tag").ToString() == tag) return Variant(c);
      }
      return Variant::Nothing();
    });
    return bar;
  }
  // The caption names what the next click does, so it says OFF while logging is on. The comparison
  // is case-sensitive: OFF here, but Off in the tooltip of the other look.
  void ExpectOnLook() {
    EXPECT_EQ(menuButton->Value("State").ToLong(), -1);
    EXPECT_EQ(menuButton->Value("Caption").ToString(), "Set Program Execution Logging OFF");
    EXPECT_EQ(menuButton->Value("TooltipText").ToString(), "Set Program Execution Logging On");
    EXPECT_TRUE(switchButton->Value("Enabled").ToBool());
    EXPECT_TRUE(switchButton->Value("Visible").ToBool());
  }
  void ExpectOffLook() {
    EXPECT_EQ(menuButton->Value("State").ToLong(), 0);
    EXPECT_EQ(menuButton->Value("Caption").ToString(), "Set Program Execution Logging On");
    EXPECT_EQ(menuButton->Value("TooltipText").ToString(), "Set Program Execution Logging Off");
    EXPECT_FALSE(switchButton->Value("Enabled").ToBool());
    EXPECT_FALSE(switchButton->Value("Visible").ToBool());
  }
};

// The arguments true and false are those of a click: the state flips, and a notice is shown on the
// way to on.
TEST_F(LoggingModeTest, ClickSwitchesOnWithANoticeAndAFreshStack) {
  tracer.CallStack.push_back(std::make_shared<clsCallStack>());  // left from an earlier logging period
  env.User().ExpectBox(modQVL::kLoggingNotice).WithTitle("Quorvel").Answer(BoxResult::OK);
  Variant control = Variant(menuButton);
  switches.DefineLoggingMode(control, true, false);
  EXPECT_TRUE(tracer.LoggingOn);
  ExpectOnLook();
  EXPECT_EQ(env.User().Boxes().at(0).request.style, win::mb::OKOnly | win::mb::Exclamation);
  // The log starts with the entry of the switch and closes it.
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The module is padded to 32 characters: 6 for modQVL and 26 blanks.
  EXPECT_NE(lines[0].find("\tmodQVL" + std::string(26, ' ') + "\tDefineLoggingMode"), std::string::npos);
  EXPECT_NE(lines[0].find("\tInitialize"), std::string::npos);
  EXPECT_NE(lines[1].find("\tTerminate"), std::string::npos);
  EXPECT_TRUE(tracer.CallStack.empty());
}

// Logging is on at the entry and off on return, yet the Terminate line is written, so the entry in
// the log gets its end. The trace after that adds nothing and the count stays at 2.
TEST_F(LoggingModeTest, ClickSwitchesOffAndLogsTheClosingLine) {
  tracer.LoggingOn = true;
  Variant control = Variant(menuButton);
  switches.DefineLoggingMode(control, true, false);  // no box when switching off
  EXPECT_FALSE(tracer.LoggingOn);
  ExpectOffLook();
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\tInitialize"), std::string::npos);
  EXPECT_NE(lines[1].find("\tTerminate"), std::string::npos);
  modQVL::TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(LoggingModeTest, QuietSetUpLooksTheButtonUpAndHandsItBack) {
  tracer.LoggingOn = true;
  tracer.CallStack.push_back(std::make_shared<clsCallStack>());
  // Nothing makes DefineLoggingMode search by tag; it puts the button it finds into this variable,
  // so the caller has it afterwards.
  Variant control = Variant::Nothing();
  switches.DefineLoggingMode(control, false, true);
  ASSERT_TRUE(control.IsObject());
  EXPECT_EQ(control.AsObject().get(), menuButton.get());
  EXPECT_TRUE(tracer.LoggingOn);
  ExpectOnLook();
  EXPECT_TRUE(env.User().Boxes().empty());
  EXPECT_EQ(searchedTags, (std::vector<std::string>{"Logging", "Switch Quorvel ON/OFF"}));
  // The stack was replaced before the exit was traced, which found it empty.
  EXPECT_TRUE(tracer.CallStack.empty());
}

TEST_F(LoggingModeTest, QuietWhileOffWritesNothing) {
  Variant control = Variant(menuButton);
  switches.DefineLoggingMode(control, false, true);
  ExpectOffLook();
  EXPECT_FALSE(LogExists());
}

TEST_F(LoggingModeTest, WithoutAButtonOnlyTheSwitchFlips) {
  // The search now finds no menu button. LoggingOn still goes from false to true here, and back to
  // false in the second call, where not even the bars can be reached.
  bars["Menu Bar"] = Bar({});
  Variant control = Variant::Nothing();
  switches.DefineLoggingMode(control, true, false);  // no notice either
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_TRUE(control.IsNothing());
  EXPECT_EQ(switchButton->Value("Enabled").ToBool(), true);
  EXPECT_EQ(switchButton->Value("Caption").ToString(), "");

  objects.Application = Variant::Nothing();  // no mail client at all
  switches.DefineLoggingMode(control, true, false);
  EXPECT_FALSE(tracer.LoggingOn);
}

TEST_F(LoggingModeTest, MissingSwitchButtonLeavesTheRestWorking) {
  // Two failures at once: asking for the bar raises an error, and the tooltip does not accept its
  // text. State and Caption are set all the same, and no error leaves the call.
  bars.erase("Quorvel");
  menuButton->ReadOnly("TooltipText");
  Variant control = Variant(menuButton);
  env.User().ExpectBox(modQVL::kLoggingNotice).Answer(BoxResult::OK);
  switches.DefineLoggingMode(control, true, false);
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_EQ(menuButton->Value("State").ToLong(), -1);
  EXPECT_EQ(menuButton->Value("Caption").ToString(), "Set Program Execution Logging OFF");
  EXPECT_EQ(menuButton->Value("TooltipText").ToString(), "");
}

TEST_F(LoggingModeTest, CaptionsAreTranslated) {
  // The brackets show that a text went through the translator. Logging is off and this call does
  // not flip it, so the off texts appear.
  translator.translate = [](const std::string& text) { return "<" + text + ">"; };
  Variant control = Variant(menuButton);
  switches.DefineLoggingMode(control, false, true);
  EXPECT_EQ(menuButton->Value("Caption").ToString(), "<Set Program Execution Logging On>");
  EXPECT_EQ(menuButton->Value("TooltipText").ToString(), "<Set Program Execution Logging Off>");
}

}  // namespace
}  // namespace qv::runtime::test
