// Each user's language per folder set: the check when a folder set opens
// (silent switch, the question and its three answers), the store of the
// choice in "FolderLanguages.xml", and the setting that turns the check on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/folder_language.h"
#include "addin/parameters/folder_language_table.h"
#include "addin/parameters/frm_select_language.h"
#include "addin/parameters/test_support/folder_language_test_support.h"
#include "platform/ado/fields.h"
#include "platform/forms/headless_presenter.h"
#include "platform/windows/settings.h"

namespace qv::modLanguage::test {
namespace {

// The text stops before the default language, so one prefix matches the question whatever that
// language is.
const std::string kChoiceQuestionStart = "You are connecting to folder [{CRM}] whose default Language is [{";

// Each case starts in français and runs one check. A stored choice without Prompt is applied
// silently, even against another default. Without a stored choice the question comes up when the
// default differs from the current language.
TEST_F(FolderLanguageTest, CheckSwitchesAsksOrKeepsByTheStoredChoiceAndTheDefault) {
  enum class Answer { None, Yes, No, Cancel };
  struct Case {
    std::string name;
    std::optional<std::string> markerLanguage;  // the root marker's "Language"; nullopt: none
    std::vector<ChoiceRow> before;
    Answer answer;  // None: no question expected
    // The session's language and the returned one can differ. On Cancel the session goes to the
    // default, English, while the stored row and the result remain français.
    std::string languageAfter;
    std::vector<ChoiceRow> after;
    std::string result;
  };
  const ChoiceRow italianRow{"jo@example.com", "00ABCDEF", "italiano", false};
  const ChoiceRow frenchRow{"jo@example.com", "00ABCDEF", "français", false};
  // Same folder as the rows above but another address, so a lookup by folder alone would wrongly
  // take this row.
  const ChoiceRow othersRow{"al@example.com", "00ABCDEF", "English", false};
  const std::vector<Case> cases = {
      {"first connection, no default language: a row with the current language, no question", std::nullopt, {},
       Answer::None, "français", {frenchRow}, "français"},
      {"first connection, default English, Cancel: switches to English, the row keeps français", "English", {},
       Answer::Cancel, "English", {frenchRow}, "français"},
      {"first connection, default English, Yes: keeps français", "English", {}, Answer::Yes, "français", {frenchRow},
       "français"},
      {"later connection with a stored choice: switches silently", "English", {othersRow, italianRow}, Answer::None,
       "italiano", {othersRow, italianRow}, "italiano"},
      {"a stored choice marked Prompt asks again; Yes switches to it", std::nullopt,
       {ChoiceRow{"jo@example.com", "00ABCDEF", "italiano", true}}, Answer::Yes, "italiano",
       {ChoiceRow{"jo@example.com", "00ABCDEF", "italiano", true}}, "italiano"},
      {"Prompt on a choice equal to the current language and the default: no question", "français",
       {ChoiceRow{"jo@example.com", "00ABCDEF", "français", true}}, Answer::None, "français",
       {ChoiceRow{"jo@example.com", "00ABCDEF", "français", true}}, "français"},
      {"another user's row is not this user's: a row of his own is added", std::nullopt, {othersRow}, Answer::None,
       "français", {othersRow, frenchRow}, "français"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(FolderLanguagesFilePath());
    if (!c.before.empty()) WriteChoices(c.before);
    // An earlier case may have ended in English or italiano, and the current language decides both
    // the question and the row that is stored.
    ASSERT_TRUE(SwitchLanguage("français"));
    // The marker is shared by the cases, so a default language left from the case before has to go
    // first.
    marker.fields.erase("Language");
    if (c.markerLanguage) marker.fields["Language"] = Variant(*c.markerLanguage);
    if (c.answer != Answer::None) {
      // The expectation is set up before the check, because the box is answered while the check
      // runs.
      auto expect = env.User().ExpectBoxContaining(kChoiceQuestionStart).WithTitle("Quorvel");
      if (c.answer == Answer::Yes) expect.Answer(win::BoxResult::Yes);
      if (c.answer == Answer::Cancel) expect.Answer(win::BoxResult::Cancel);
    }

    EXPECT_EQ(check.CheckFolderLanguage(Variant::Nothing()), c.result);

    // Verified within the loop, so that a question that never came is reported under its own case.
    env.User().Verify();
    EXPECT_EQ(CurrentLanguage(), c.languageAfter);
    EXPECT_EQ(ReadChoices(), c.after);
  }
  // Each case passes Nothing, which makes the check look up the root marker itself, once per call.
  EXPECT_EQ(marker.finds, static_cast<int>(cases.size()));
}

TEST_F(FolderLanguageTest, QuestionNamesTheFolderTheLanguagesAndTheAnswersWithPlaceholders) {
  marker.fields["Language"] = Variant("English");
  // Any box is accepted here; the exact text, style and title are compared afterwards.
  env.User().ExpectBox("*").Answer(win::BoxResult::Yes);
  check.CheckFolderLanguage(marker.marker);
  ASSERT_EQ(env.User().Boxes().size(), 1u);
  const auto& box = env.User().Boxes()[0];
  // The folder, the default language and the previous language stand in braces, but the current
  // language does not. No choice is stored yet, so the previous language is the current one,
  // français.
  EXPECT_EQ(box.request.text,
            "You are connecting to folder [{CRM}] whose default Language is [{English}]. Your current Language "
            "Setting is [français]. Your previous Language Setting for this folder was [{français}]. Load this set "
            "of folders using your Previous Language Setting of [{français}]?\r\n\r\nClicking No allows you to "
            "select a different Language File. Clicking Cancel will switch to the default Language Settings for the "
            "folder.");
  EXPECT_EQ(box.request.style, kFolderLanguageQuestionStyle);
  EXPECT_EQ(box.request.title, "Quorvel");
  // The root marker given is used as it is.
  EXPECT_EQ(marker.finds, 0);
}

TEST_F(FolderLanguageTest, NoOpensTheChooserAndItsChoiceIsKeptOverTheCheckRow) {
  marker.fields["Language"] = Variant("English");
  env.User().ExpectBoxContaining(kChoiceQuestionStart).Answer(win::BoxResult::No);
  // The clicks are scripted beforehand, as the form opens inside the check. Apply has to come
  // before Close, since closing alone stores no choice from the chooser.
  forms.OnForm("frmSelectLanguage").Pick("cboLanguages", "italiano").Click("cmdApply").Click("cmdClose");

  EXPECT_EQ(check.CheckFolderLanguage(Variant::Nothing()), "italiano");

  EXPECT_EQ(CurrentLanguage(), "italiano");
  EXPECT_EQ(OpenTranslated(), "Aprire");
  // The chooser's choice stands; the check's own row (français) is not
  // written over it.
  EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "00ABCDEF", "italiano", false}}));
  // The status window steps aside while the chooser is up.
  EXPECT_EQ(status.calls, (std::vector<std::string>{"hide", "show"}));
}

// Without Apply the chooser leaves nothing behind, so the check stores its own row. The language
// stays français and does not fall to the default, English, as it would on Cancel.
TEST_F(FolderLanguageTest, NoAndTheChooserClosedWithoutApplyStoresTheCheckRow) {
  marker.fields["Language"] = Variant("English");
  env.User().ExpectBoxContaining(kChoiceQuestionStart).Answer(win::BoxResult::No);
  forms.OnForm("frmSelectLanguage").Click("cmdClose");

  EXPECT_EQ(check.CheckFolderLanguage(Variant::Nothing()), "français");

  EXPECT_EQ(CurrentLanguage(), "français");
  EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "00ABCDEF", "français", false}}));
}

TEST_F(FolderLanguageTest, WithoutARootMarkerTheRowIsStoredUnderAnEmptyFolderId) {
  // A failing search must end like one that finds nothing: no error reaches the caller, and the
  // row gets an empty folder id.
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "finding the root marker fails" : "no root marker found");
    // Without this the second pass would find the row of the first and prove nothing about adding
    // one.
    std::filesystem::remove(FolderLanguagesFilePath());
    marker.findFails = fails;
    marker.marker = Variant::Nothing();
    EXPECT_EQ(check.CheckFolderLanguage(Variant::Nothing()), "français");
    EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "", "français", false}}));
  }
}

TEST_F(FolderLanguageTest, AnUnreadableFileIsReplacedWhenARowIsAdded) {
  // An empty file is treated like one with broken content: the check starts a new table and saves
  // it over the file.
  for (const std::string content : {"<xml>no recordset", ""}) {
    env.WriteProgramFile(kFolderLanguagesFile, content);
    check.CheckFolderLanguage(Variant::Nothing());
    EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "00ABCDEF", "français", false}}));
  }
  // A table of another form (no UserSMTPAddress) counts as unreadable.
  auto other = NewTranslationTable(TableForm::Working);
  // By default ADO's Save refuses to write to a file that exists, so the one from the loop has to
  // be removed first.
  std::filesystem::remove(FolderLanguagesFilePath());
  other->Save(Variant(FolderLanguagesFilePath().string()));
  check.CheckFolderLanguage(Variant::Nothing());
  EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "00ABCDEF", "français", false}}));
}

TEST_F(FolderLanguageTest, PromptLanguageTurnsTheCheckOnInAnyCase) {
  struct Case {
    std::optional<std::string> setting;
    bool on;
  };
  // The case without a setting must stay first, because the loop never deletes a setting once it
  // is saved. A missing setting counts as on; otherwise the whole word "yes" is needed in any
  // case, so "y" and an empty text turn the check off.
  const std::vector<Case> cases = {
      {std::nullopt, true}, {"yes", true}, {"YES", true}, {"Yes", true}, {"no", false}, {"", false}, {"y", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.value_or("(none)"));
    std::filesystem::remove(FolderLanguagesFilePath());
    if (c.setting) win::CurrentSettings().SaveSetting("Quorvel", "Startup", "PromptLanguage", *c.setting);
    EXPECT_EQ(FolderLanguage::PromptLanguageOn(), c.on);
    // When the check is off the result is an empty text and no file appears, which tells it apart
    // from a check that kept français.
    EXPECT_EQ(check.CheckFolderLanguageOnOpen(Variant::Nothing()), c.on ? "français" : "");
    EXPECT_EQ(std::filesystem::exists(FolderLanguagesFilePath()), c.on);
  }
}

TEST_F(FolderLanguageTest, PromptLanguageNoMeansNoRowAndNoSwitch) {
  win::CurrentSettings().SaveSetting("Quorvel", "Startup", "PromptLanguage", "no");
  // With the check on, this row would switch the session to italiano without a question. The
  // marker count of zero shows that the check ends before it looks for the folder.
  WriteChoices({{"jo@example.com", "00ABCDEF", "italiano", false}});
  EXPECT_EQ(check.CheckFolderLanguageOnOpen(Variant::Nothing()), "");
  EXPECT_EQ(CurrentLanguage(), "français");
  EXPECT_EQ(marker.finds, 0);
}

// The row is found by address and folder together and gets the current language, français, and the
// Prompt value passed in. Rows keep their places: in the second case the middle one goes from
// English with Prompt to français without it.
TEST_F(FolderLanguageTest, SaveFolderLanguageChangesTheUsersRowOrAddsOne) {
  struct Case {
    std::string name;
    std::string address;
    std::vector<ChoiceRow> before;
    bool prompt;
    std::vector<ChoiceRow> after;
  };
  const ChoiceRow other{"al@example.com", "00ABCDEF", "English", false};
  const ChoiceRow otherFolder{"jo@example.com", "0099", "English", false};
  const std::vector<Case> cases = {
      {"no file: a row is added", "jo@example.com", {}, false, {{"jo@example.com", "00ABCDEF", "français", false}}},
      {"the user's row changes, the others stay", "jo@example.com",
       {other, {"jo@example.com", "00ABCDEF", "English", true}, otherFolder}, false,
       {other, {"jo@example.com", "00ABCDEF", "français", false}, otherFolder}},
      {"Prompt as asked", "jo@example.com", {}, true, {{"jo@example.com", "00ABCDEF", "français", true}}},
      {"an address with an apostrophe finds its own row and no other", "o'neil@example.com", {other},
       false, {other, {"o'neil@example.com", "00ABCDEF", "français", false}}},
      {"an address that widens an unquoted filter changes nothing else", "x' Or UserSMTPAddress <> '", {other},
       false, {other, {"x' Or UserSMTPAddress <> '", "00ABCDEF", "français", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(FolderLanguagesFilePath());
    if (!c.before.empty()) WriteChoices(c.before);
    user.address = c.address;
    // Unlike the check, a save returns an empty text and not the language it stored.
    EXPECT_EQ(check.SaveFolderLanguage(Variant::Nothing(), c.prompt), "");
    EXPECT_EQ(ReadChoices(), c.after);
  }
}

TEST_F(FolderLanguageTest, SaveLeavesNoHalfRowWhenAValueDoesNotFit) {
  WriteChoices({{"al@example.com", "00ABCDEF", "English", false}});
  // This makes 60 + 12 = 72 characters. The value is refused after the row was begun, so the new
  // row must be dropped whole; the row already in the file stays, and no error may leave the call.
  user.address = std::string(60, 'a') + "@example.com";  // longer than the field's 50
  check.SaveFolderLanguage(Variant::Nothing(), false);
  EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"al@example.com", "00ABCDEF", "English", false}}));
}

}  // namespace
}  // namespace qv::modLanguage::test
