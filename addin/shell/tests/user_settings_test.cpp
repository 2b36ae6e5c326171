// The per-user settings the start-up reads once: "Run" and "Logging".
#include <gtest/gtest.h>

#include <string>

#include "addin/shell/user_settings.h"
#include "testing/test_environment.h"

namespace qv::shell {
namespace {

class UserSettingsTest : public testing::EnvironmentTest {
 protected:
  // The fallback text tells a value that was never written from one that is stored, whatever it
  // holds.
  std::string Stored(const char* key) { return env.Settings().GetSetting("Quorvel", "Startup", key, "<missing>"); }
};

TEST_F(UserSettingsTest, RunHoldsForOneStartOnly) {
  const struct {
    const char* stored;  // nullptr: no value
    RunMode mode;
  } cases[] = {{nullptr, RunMode::Start},       {"Yes", RunMode::Start},   {"prompt", RunMode::Prompt},
               {"PROMPT", RunMode::Prompt},     {"No", RunMode::DoNotStart}, {"nO", RunMode::DoNotStart},
               {"anything", RunMode::Start}};
  // The null case has to come first: each pass leaves Yes in the store, so a missing value could
  // not be tested later.
  for (const auto& c : cases) {
    if (c.stored) env.Settings().SaveSetting("Quorvel", "Startup", "Run", c.stored);
    EXPECT_EQ(TakeRunMode(), c.mode) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(Stored("Run"), "Yes") << "written back at once";
    // This second call reads the Yes that the first one wrote, which is how a value such as No
    // lasts for a single start.
    EXPECT_EQ(TakeRunMode(), RunMode::Start) << "the next start starts without asking";
  }
}

TEST_F(UserSettingsTest, LoggingIsAskedOnlyForExactlyTrue) {
  // No Logging value exists yet, so this also shows that asking does not create one.
  EXPECT_FALSE(TakeLoggingRequest());
  EXPECT_EQ(Stored("Logging"), "<missing>") << "nothing is written for a missing value";

  env.Settings().SaveSetting("Quorvel", "Startup", "Logging", "true");
  EXPECT_FALSE(TakeLoggingRequest()) << "letter case counts";
  EXPECT_EQ(Stored("Logging"), "true") << "left unchanged";

  env.Settings().SaveSetting("Quorvel", "Startup", "Logging", "True");
  EXPECT_TRUE(TakeLoggingRequest());
  EXPECT_EQ(Stored("Logging"), "False");
  // The False written by the call before is what ends the request.
  EXPECT_FALSE(TakeLoggingRequest()) << "one session only";
}

TEST_F(UserSettingsTest, ThePrefixIsNeverEmpty) {
  const struct {
    const char* stored;
    std::string prefix;
  } cases[] = {{nullptr, "qv"}, {"crm", "crm"}, {"", "qv"}, {" \t", "qv"}};
  // Section Previous is used here, so the prefix must come from the section passed in and not from
  // Startup. Blank texts, tabs included, count as empty.
  for (const auto& c : cases) {
    if (c.stored) env.Settings().SaveSetting("Quorvel", "Previous", "FieldPrefix", c.stored);
    EXPECT_EQ(FieldPrefixSetting("Previous"), c.prefix);
  }
}

}  // namespace
}  // namespace qv::shell
