// The started session's ground keeps each test to itself: the language
// tables every test starts on are a copy, so a text one test's session
// learns is in that test's tables only - the kept tables, and so the next
// test's copy, are as a first start left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

std::string FixtureFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class StartedSessionGround : public test::StartedSessionTest {
 protected:
  // Every table file of a folder, one text.
  static std::string Tables(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (IsLanguageTable(entry.path())) all += FixtureFileText(entry.path());
    }
    return all;
  }
};

TEST_F(StartedSessionGround, ATextOneTestLearnsStaysInItsOwnCopyOfTheLanguageTables) {
  constexpr const char* kLearnt = "Quorvel fixture text learnt by one test only";
  // The start's own texts were there before it: the copy holds what a first
  // start learns.
  const std::string kept = Tables(KeptLanguageTables());
  ASSERT_NE(kept.find("Quorvel"), std::string::npos) << "the kept tables hold no learnt text";
  EXPECT_EQ(kept.find(kLearnt), std::string::npos);

  EXPECT_EQ(CallMember(clientObject, "TranslateText", {Variant(kLearnt)}).ToString(), kLearnt);
  EXPECT_NE(Tables(env.ProgramFolder()).find(kLearnt), std::string::npos) << "the session did not learn the text";
  EXPECT_EQ(Tables(KeptLanguageTables()), kept);

  // What the next test is given.
  qv::testing::TempFolder next{"next-test-program"};
  for (const auto& entry : std::filesystem::directory_iterator(KeptLanguageTables())) {
    std::filesystem::copy_file(entry.path(), next.Path() / entry.path().filename());
  }
  EXPECT_EQ(Tables(next.Path()).find(kLearnt), std::string::npos);
}

}  // namespace
}  // namespace qv::session
