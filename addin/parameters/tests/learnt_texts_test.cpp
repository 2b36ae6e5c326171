// A change of language keeps the texts the user's file learnt: the rows only
// the user's file held go into the user's file made from the new language's
// file, and they are still there when the user comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/parameters/learnt_texts.h"
#include "addin/parameters/test_support/language_test_support.h"

namespace qv::modLanguage::test {
namespace {

class LearntTextsTest : public LanguageTest {
 protected:
  void SetUp() override {
    WriteTable("français.xml", {English("Open", "français", "Ouvrir")});
    WriteTable("italiano.xml", {English("Open", "italiano", "Aprire")});
    CreateGlobalLanguage();
  }
};

TEST_F(LearntTextsTest, AChangeOfLanguageKeepsTheLearntTextsAndComingBackFindsThem) {
  EXPECT_EQ(Translate("Contact's Notes"), "Contact's Notes");
  EXPECT_EQ(Translate("Print Labels"), "Print Labels");
  const std::vector<Row> learnt = {English("Contact's Notes", "français", "Contact''s Notes"),
                                   English("Print Labels", "français", "Print Labels")};
  auto frenchUser = ReadTable("testuser.xml");
  ASSERT_EQ(frenchUser.size(), 3u);

  ASSERT_TRUE(SwitchLanguage("italiano"));
  std::vector<Row> italianUser = {English("Open", "italiano", "Aprire")};
  italianUser.insert(italianUser.end(), learnt.begin(), learnt.end());
  EXPECT_EQ(ReadTable("testuser.xml"), italianUser);
  EXPECT_EQ(RowsOf(*GlobalLanguage()->rs()), italianUser);
  EXPECT_EQ(Translate("Open"), "Aprire");
  // Found, not learnt again: the file does not grow.
  EXPECT_EQ(Translate("Print Labels"), "Print Labels");
  EXPECT_EQ(ReadTable("testuser.xml").size(), 3u);

  ASSERT_TRUE(SwitchLanguage("français"));
  std::vector<Row> backInFrench = {English("Open", "français", "Ouvrir")};
  backInFrench.insert(backInFrench.end(), learnt.begin(), learnt.end());
  EXPECT_EQ(ReadTable("testuser.xml"), backInFrench);
  EXPECT_EQ(Translate("Open"), "Ouvrir");
}

TEST_F(LearntTextsTest, AStartRetriedInALaterWindowKeepsTheTableAndItsLearntTexts) {
  // The first start made the table (SetUp) and learnt a text; a missing
  // component ended it, and the next window starts again.
  EXPECT_EQ(Translate("Contact's Notes"), "Contact's Notes");
  const auto first = GlobalLanguage();
  const auto learnt = ReadTable("testuser.xml");
  ASSERT_EQ(learnt.size(), 2u);
  Session().EnsureGlobalLanguage();
  EXPECT_EQ(GlobalLanguage(), first) << "the table is not made again";
  EXPECT_EQ(ReadTable("testuser.xml"), learnt) << "the user's file keeps what it learnt";
  EXPECT_EQ(Translate("Open"), "Ouvrir");
}

TEST_F(LearntTextsTest, OnlyRowsTheLanguageFileLacksAreTheUsersOwn) {
  WriteTable("testuser.xml", {English("Open", "français", "Ouvrir"), English("Learnt", "français", "Learnt"),
                              English("Open", "français", "Ouvrir")});
  EXPECT_EQ(UserOnlyRows("français"),
            (std::vector<LearntRow>{{"français", "Learnt", "English", "Learnt"}}));
  // Without the language's file every row of the user's file is his own.
  EXPECT_EQ(UserOnlyRows("Deutsch").size(), 2u);
  std::filesystem::remove(Program("testuser.xml"));
  EXPECT_TRUE(UserOnlyRows("français").empty());
}

TEST_F(LearntTextsTest, RowsCarryOverWhenTheyBelongToTheNewLanguageOrHoldNoTranslation) {
  struct Case {
    LearntRow row;
    bool carried;
  };
  const std::vector<Case> cases = {
      {{"italiano", "Chiudere", "English", "Close"}, true},      // the new language's own
      {{"ITALIANO", "Chiudere", "English", "Close"}, true},      // any case
      {{"français", "Learnt", "English", "Learnt"}, true},       // learnt: the text itself
      {{"français", "It''s", "English", "It's"}, true},          // learnt, apostrophes doubled
      {{"français", std::nullopt, "English", "Close"}, true},    // no translation yet
      {{"français", "", "English", "Close"}, true},
      {{"français", "Fermer", "English", "Close"}, false},       // French words in an Italian table
      {{"français", "Fermer", "English", std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.nativeText.value_or("(Null)") + " / " + c.row.native.value_or("(Null)"));
    EXPECT_EQ(CarriesOver(c.row, "italiano"), c.carried);
  }
}

TEST_F(LearntTextsTest, ATranslatedRowOfTheOldLanguageIsNotCarried) {
  WriteTable("testuser.xml", {English("Open", "français", "Ouvrir"), English("Close", "français", "Fermer"),
                              English("Learnt", "français", "Learnt")});
  ASSERT_TRUE(SwitchLanguage("italiano"));
  EXPECT_EQ(ReadTable("testuser.xml"),
            (std::vector<Row>{English("Open", "italiano", "Aprire"), English("Learnt", "français", "Learnt")}));
  // The Italian user reads the English text, not the French one.
  EXPECT_EQ(Translate("Close"), "Close");
}

TEST_F(LearntTextsTest, ALanguageWithoutAFileStillKeepsTheLearntTextsInTheUsersFile) {
  WriteTable("LanguageDefaults.xml", {English("Open")});
  EXPECT_EQ(Translate("Print Labels"), "Print Labels");
  ASSERT_TRUE(SwitchLanguage("Deutsch"));
  // Deutsch.xml is seeded from the defaults and is the working table; the
  // learnt text is added and the table kept as the user's file.
  EXPECT_EQ(ReadTable("Deutsch.xml"), (std::vector<Row>{English("Open")}));
  EXPECT_EQ(ReadTable("testuser.xml"),
            (std::vector<Row>{English("Open"), English("Print Labels", "français", "Print Labels")}));
}

}  // namespace
}  // namespace qv::modLanguage::test
