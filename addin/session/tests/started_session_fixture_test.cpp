// The started session's ground keeps each test to itself: the language
// tables and the stores every test starts on are copies of what a first
// start left, so a text one test's session learns is in that test's tables
// only and an item it saves in its stores only - the kept ones, and so the
// next test's copies, are as the first start left them. And a start on them
// loads what a first start on the shipped set loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"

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

  // The parameter items of the set as its store holds them (subject and
  // body), in order of both.
  std::vector<std::string> ParameterItems() {
    std::vector<std::string> items;
    const mapi::FolderPtr parameters = set.Folder("System\\Parameters");
    EXPECT_TRUE(parameters) << "the set has no System\\Parameters folder";
    if (!parameters) return items;
    for (const auto& message : parameters->Messages()) {
      items.push_back(message->GetString(mapi::tags::PR_SUBJECT) + " = " + message->GetString(mapi::tags::PR_BODY));
    }
    std::sort(items.begin(), items.end());
    return items;
  }

  // What a started session loaded: the parameter values it holds and the
  // number of folders it knows.
  struct Loaded {
    std::map<std::string, std::string> held;
    std::int32_t folders = 0;
  };
  Loaded WhatTheStartLoaded() {
    Loaded seen;
    for (const auto& held : connect.Session()->Hub().parts.loaded.held) {
      seen.held[held.first] = ValueOr([&] { return held.second.ToString(); }, std::string("(no text)"));
    }
    seen.folders = GetMember(CallMember(clientObject, "GetFolders", {Variant(true)}), "Count").ToLong();
    return seen;
  }
};

// A first start on the shipped set, as a profile's first start meets it, in
// an environment of its own.
class FirstStartOnTheShippedSet : public StartedSessionGround {
 public:
  FirstStartOnTheShippedSet() { firstStart_ = true; }
  void TestBody() override {}
  // What the start loaded, and the parameter items it left.
  Loaded Run(std::vector<std::string>& itemsLeft) {
    StartedSessionTest::SetUp();
    Loaded seen = WhatTheStartLoaded();
    itemsLeft = ParameterItems();
    StartedSessionTest::TearDown();
    return seen;
  }
};

// The test starts its own session once the first start is over: the two
// sessions' registrations of the client's objects do not overlap.
class StartedSessionGroundLater : public StartedSessionGround {
 protected:
  void SetUp() override {}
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

TEST_F(StartedSessionGroundLater, WhatAFirstStartLeftIsWhatAFirstStartOnTheShippedSetLeavesAndLoadsAlike) {
  std::vector<std::string> itemsLeft;
  const Loaded first = FirstStartOnTheShippedSet().Run(itemsLeft);
  EXPECT_FALSE(itemsLeft.empty()) << "the first start created no parameter item";

  BuildClient();
  EXPECT_EQ(ParameterItems(), itemsLeft) << "the test's stores before its start";
  Start();
  const Loaded later = WhatTheStartLoaded();
  EXPECT_EQ(later.held, first.held);
  EXPECT_EQ(later.folders, first.folders);
  EXPECT_GT(later.folders, 0);
}

TEST_F(StartedSessionGround, AnItemOneTestSavesStaysInItsOwnCopyOfTheStores) {
  const std::string subject = "Quorvel fixture item saved by one test only";
  const Variant item = CallMember(GetMember(Folder("Parameters"), "Items"), "Add", {});
  LetMember(item, "Subject", Variant(subject));
  CallMember(item, "Save");

  // What the next test is given: the set's parameter folder without the item.
  const folders::test::StoresWithDefaultSet next = folders::test::CopyOfStoresWithDefaultSet(KeptFirstStart().stores);
  const mapi::FolderPtr parameters = next.set.Folder("System\\Parameters");
  ASSERT_TRUE(parameters) << "the set has no System\\Parameters folder";
  std::size_t fromTheFirstStart = 0;
  for (const auto& message : parameters->Messages()) {
    EXPECT_NE(message->GetString(mapi::tags::PR_SUBJECT), subject);
    ++fromTheFirstStart;
  }
  EXPECT_GT(fromTheFirstStart, 0U) << "the kept stores hold none of the first start's parameter items";
}

}  // namespace
}  // namespace qv::session
