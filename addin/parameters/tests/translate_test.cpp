// Translate: lookups in both directions, learning new texts, placeholders,
// apostrophes and "&&", stored translations, native keys, the keep-text
// argument, the error path, the system error log and the runtime hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/translate.h"
#include "addin/parameters/translation_memo.h"
#include "addin/parameters/translation_table.h"
#include "addin/runtime/trace_execution.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "platform/automation/vbruntime.h"

namespace qv::modLanguage::test {
namespace {

// Runs Translate against real table files in a test program folder and looks at its effects in up
// to three places: the returned text, the rows of the working recordset and the files on disk.
// Table files have to be written before CreateGlobalLanguage, which reads them, and tests that
// need a clean start begin with a fresh session. Later tests cover what the session keeps between
// calls: answers are stored per table object and version, so a change of the rows or of the table
// must bring a new answer. The remaining ones cover logging, failures, calls made from within a
// call, and the translator handed to the runtime.
const char* const kUserFile = "testuser.xml";
const char* const kFrenchFile = "français.xml";

// Tests refer to these rows by position, for example expected[1] for "Close", so new rows belong
// at the end. "Folder", "One {var}" and "Only {var}" have translations whose number of markers
// differs from the text's on purpose.
const std::vector<Row> kFrench = {
    English("Open", "français", "Ouvrir"),
    English("Close", "français", "Fermer"),
    English("English", "français", "anglais"),
    English("Do you wish to load the {var} parameters?", "français", "Voulez-vous charger les paramètres {var} ?"),
    English("Shortcuts"),
    English("Two {var} and {var}", "français", "Deux {var} et {VAR}"),
    English("Folder", "français", "Dossier {var}"),
    English("One {var}", "français", "Un {var} et {var}"),
    English("Only {var}", "français", "Seulement"),
};

class TranslateTest : public LanguageTest {
 protected:
  // The language file and the user's file both hold `rows`; the working
  // table is the user's file.
  void Start(const std::vector<Row>& rows = kFrench) {
    // Both files start out the same, so a later difference shows which of them a call has written.
    WriteTable(kFrenchFile, rows);
    WriteTable(kUserFile, rows);
    CreateGlobalLanguage();
    // A failed ASSERT returns from Start alone; the test that called it goes on.
    ASSERT_TRUE(GlobalLanguage() && GlobalLanguage()->rs());
  }
  std::vector<Row> Working() { return RowsOf(*GlobalLanguage()->rs()); }
  // Learned rows are expected after the existing ones, in the order they were added. The first
  // vector is taken by value, so the caller's copy stays as it was.
  std::vector<Row> With(std::vector<Row> rows, const std::vector<Row>& added) {
    rows.insert(rows.end(), added.begin(), added.end());
    return rows;
  }
  std::vector<std::string> LogLines(const std::string& file) {
    std::vector<std::string> lines;
    // A log that was not written reads as no lines, so the caller's count check fails and not the
    // reading.
    if (!Exists(file)) return lines;
    // The log is stored in the ANSI code page, so it is converted before accented texts can be
    // compared with the UTF-8 literals here.
    std::string text = vb::AnsiToUtf8(Bytes(file));
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      // Skips the two characters of the line end. For "a\r\nb" the starts are 0 and 3; after the
      // unterminated "b", start becomes 6, past the size of 4, and the loop ends.
      start = end + 2;
    }
    return lines;
  }
};

// What one call returns, which rows the working table gains, and which
// table file it writes.
TEST_F(TranslateTest, LookupsAndLearning) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
    std::vector<Row> added;
    std::string written;  // the file written again, "" for none
  };
  // One placeholder against two markers fills the first and leaves the second: "One {Open}" gives
  // "Un Ouvrir et {var}". A sentence is stored with {var} in place of its placeholder, so "Open
  // {Close}" is learned as "Open {var}" and still returns "Open Fermer". An apostrophe is doubled
  // in the stored NativeText but comes back single.
  const std::vector<Case> cases = {
      {"empty text", "", "", {}, ""},
      {"a number", "123", "123", {}, ""},
      {"a decimal number", "3.5", "3.5", {}, ""},
      {"a number with an exponent", "1e3", "1e3", {}, ""},
      {"a translated text", "Open", "Ouvrir", {}, ""},
      {"case does not matter", "oPEN", "Ouvrir", {}, ""},
      {"a text the language keeps", "Shortcuts", "Shortcuts", {}, ""},
      {"a new text is learned into the user's file", "Process Conflicts", "Process Conflicts",
       {English("Process Conflicts")}, kUserFile},
      {"placeholders: the sentence with {var}, the placeholder on its own",
       "Do you wish to load the {English} parameters?", "Voulez-vous charger les paramètres anglais ?", {}, ""},
      {"a placeholder the table does not know stays as passed", "Do you wish to load the {Klingon} parameters?",
       "Voulez-vous charger les paramètres Klingon ?", {}, ""},
      {"a sentence with placeholders is learned with {var}", "Category PickList for {E-Mail}",
       "Category PickList for E-Mail", {English("Category PickList for {var}")}, kUserFile},
      {"markers are replaced in order, in any case", "Two {Open} and {Close}", "Deux Ouvrir et Fermer", {}, ""},
      {"a marker without a placeholder keeps its place", "One {Open}", "Un Ouvrir et {var}", {}, ""},
      {"a placeholder without a marker is dropped", "Only {Open}", "Seulement", {}, ""},
      {"a learned sentence takes its placeholders' translations", "Open {Close}", "Open Fermer",
       {English("Open {var}")}, kUserFile},
      {"an unclosed brace is no placeholder", "Open {Close", "Open {Close", {English("Open {Close")}, kUserFile},
      {"a translation with a marker for a text without placeholders fails: the text comes back", "Folder",
       "Folder", {}, ""},
      {"a text with an apostrophe is learned with it doubled in NativeText", "Can't open", "Can't open",
       {English("Can't open", "français", "Can''t open")}, kUserFile},
      {"\"&&\" is looked up and learned as \"&\"", "Tom && Jerry", "Tom & Jerry", {English("Tom & Jerry")},
       kUserFile},
      {"\"&&\" with an apostrophe", "Tom's && Jerry's", "Tom's & Jerry's",
       {English("Tom's & Jerry's", "français", "Tom''s & Jerry''s")}, kUserFile},
      {"blanks around a placeholder sentence", "  Open {x}  ", "  Open x  ", {English("  Open {var}  ")},
       kUserFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshSession();
    // The previous case may have learned rows into its files; without the removal this case could
    // start with them.
    for (const auto& name : ProgramFiles()) std::filesystem::remove(Program(name));
    Start();
    const std::vector<Row> before = Working();
    std::string userBefore = Bytes(kUserFile);
    std::string frenchBefore = Bytes(kFrenchFile);

    EXPECT_EQ(Translate(c.text), c.expected);
    // The whole table is compared, so an altered or reordered existing row is noticed as well as a
    // missing new one.
    EXPECT_EQ(Working(), With(before, c.added));
    if (c.written.empty()) {
      // The raw bytes are compared, so a changed file fails here even if it would read back as the
      // same rows.
      EXPECT_EQ(Bytes(kUserFile), userBefore);
    } else {
      EXPECT_EQ(ReadTable(c.written), With(before, c.added));
    }
    EXPECT_EQ(Bytes(kFrenchFile), frenchBefore);
    // With a user's file present, learning must not create the defaults file.
    EXPECT_FALSE(Exists("LanguageDefaults.xml"));

    // The same text again: the same result, nothing more added or written.
    std::string userAfter = Bytes(kUserFile);
    // The second call has to find what the first one learned. For "Tom && Jerry" this means
    // looking up the form with a single "&", or another row would be added.
    EXPECT_EQ(Translate(c.text), c.expected);
    EXPECT_EQ(Working(), With(before, c.added));
    EXPECT_EQ(Bytes(kUserFile), userAfter);
  }
}

// Known texts in the forms the quickest lookup answers and the ones it
// leaves to the general one: each gives what the table says, and nothing is
// learned or written.
TEST_F(TranslateTest, KnownTextsTakeTheFirstFittingRowAndTheTranslationAsShown) {
  struct Case {
    std::string name;
    std::vector<Row> rows;
    std::string text;
    std::string expected;
  };
  // The first case has two rows that differ in case alone; "open" fits both, and table order
  // decides for "Ouvrir". In the blanks and accelerator cases a similar row is present as well,
  // which must not be taken in place of the exact one.
  const std::vector<Case> cases = {
      {"the first of two rows found", {English("Open", "français", "Ouvrir"), English("OPEN", "français", "OUVRIR")},
       "open", "Ouvrir"},
      {"the row in another case", {English("Open", "français", "Ouvrir")}, "OPEN", "Ouvrir"},
      {"a translation with a doubled apostrophe comes back with it single",
       {English("Save", "français", "Enregistrer l''élément")}, "Save", "Enregistrer l'élément"},
      {"a translation with a marker for a plain text fails: the text comes back",
       {English("Save", "français", "Enregistrer {var}")}, "Save", "Save"},
      {"a text with blanks around it is its own row", {English("Open", "français", "Ouvrir"),
       English(" Open ", "français", " Ouvrir ")}, " Open ", " Ouvrir "},
      {"a text with an accelerator", {English("&Open", "français", "&Ouvrir"), English("Open", "français", "Ouvrir")},
       "&open", "&Ouvrir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshSession();
    for (const auto& name : ProgramFiles()) std::filesystem::remove(Program(name));
    Start(c.rows);
    const std::string userBefore = Bytes(kUserFile);
    // The second call may be answered in another way than the first, from what the session kept,
    // and must give the same text.
    for (int call = 0; call < 2; ++call) EXPECT_EQ(Translate(c.text), c.expected);
    EXPECT_EQ(Working(), c.rows);
    EXPECT_EQ(Bytes(kUserFile), userBefore);
  }
}

TEST_F(TranslateTest, AmpersandTextIsAddedOnceHoweverOftenItIsShown) {
  Start();
  const std::size_t rows = Working().size();
  // The text asked for has "&&" and the stored one "&". If the lookup used the form as passed, it
  // would miss the stored row and five calls would add five rows.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Translate("Smith && Sons"), "Smith & Sons");
  EXPECT_EQ(Working().size(), rows + 1);
  EXPECT_EQ(GlobalLanguage()->rs()->RecordCount(), static_cast<long>(rows + 1));
  EXPECT_EQ(ReadTable(kUserFile).size(), rows + 1);
  // A new instance reads the learned row back and does not learn it again.
  CreateGlobalLanguage();
  EXPECT_EQ(Translate("Smith && Sons"), "Smith & Sons");
  EXPECT_EQ(Working().size(), rows + 1);
}

TEST_F(TranslateTest, WithoutAUsersFileLearnedTextsGoToTheDefaultsFile) {
  // No user's file, no language file: the defaults are copied as the
  // language file, which is the working table.
  WriteTable("LanguageDefaults.xml", {English("Open", "français", "Ouvrir")});
  CreateGlobalLanguage();
  EXPECT_EQ(Translate("Process Conflicts"), "Process Conflicts");
  EXPECT_EQ(ReadTable("LanguageDefaults.xml"),
            (std::vector<Row>{English("Open", "français", "Ouvrir"), English("Process Conflicts")}));
  EXPECT_FALSE(Exists(kUserFile));
  // The language file was copied before the text was learned and is not written again, so it still
  // has the one row.
  EXPECT_EQ(ReadTable(kFrenchFile), (std::vector<Row>{English("Open", "français", "Ouvrir")}));
}

TEST_F(TranslateTest, NoTableFileAtAllTheFirstLearnedTextCreatesTheDefaultsFile) {
  CreateGlobalLanguage();
  EXPECT_EQ(Translate("Process Conflicts"), "Process Conflicts");
  // The file holds the learned row alone, so the working table was empty before it.
  EXPECT_EQ(ReadTable("LanguageDefaults.xml"), (std::vector<Row>{English("Process Conflicts")}));
}

TEST_F(TranslateTest, RowNobodyTranslatedTakesTheTextAndTheLanguageFileIsSaved) {
  std::vector<Row> rows = kFrench;
  // The two rows are the two ways of being untranslated: Null in both native fields, and a
  // language with a blank text. Both must be filled in place, without a second row being added.
  rows.push_back(Row{std::nullopt, std::nullopt, std::string("English"), std::string("Untranslated")});
  rows.push_back(Row{std::string("français"), std::string(""), std::string("English"), std::string("Blank")});
  Start(rows);
  EXPECT_EQ(Translate("Untranslated"), "Untranslated");
  EXPECT_EQ(Translate("Blank"), "Blank");
  std::vector<Row> filled = kFrench;
  filled.push_back(English("Untranslated"));
  filled.push_back(English("Blank"));
  EXPECT_EQ(Working(), filled);
  EXPECT_EQ(ReadTable(kFrenchFile), filled);
  // Filling a row saves the language file, while the user's file keeps the Null and the blank.
  // Learning a new text writes the user's file instead.
  EXPECT_EQ(ReadTable(kUserFile), rows);
}

TEST_F(TranslateTest, FromTheNativeText) {
  Start();
  EXPECT_EQ(Translate("Ouvrir", true), "Open");
  EXPECT_EQ(Translate("FERMER", true), "Close");
  // Lookups by the native text that succeed must not add or change rows.
  EXPECT_EQ(Working(), kFrench);
  // A native text the table does not know is learned like any other.
  EXPECT_EQ(Translate("Nouveau", true), "Nouveau");
  EXPECT_EQ(Working(), With(kFrench, {English("Nouveau")}));
  // Found by its native side as "Ouvrir"; the DefaultText is not taken when
  // its length differs from the text's and no row of that length follows.
  EXPECT_EQ(Translate("Open", true), "Open");
}

TEST_F(TranslateTest, StoredTranslationReplacesTheNativeTextAndIsSaved) {
  Start();
  // The fourth argument is the translation to store. It is returned by this same call and replaces
  // "Fermer" in the existing row.
  EXPECT_EQ(Translate("Close", false, false, "Fermer la fenêtre"), "Fermer la fenêtre");
  EXPECT_EQ(Translate("Close"), "Fermer la fenêtre");
  std::vector<Row> expected = kFrench;
  expected[1].nativeText = "Fermer la fenêtre";
  EXPECT_EQ(Working(), expected);
  // The stored translation is saved to the language file, although Start made the user's file the
  // working table.
  EXPECT_EQ(ReadTable(kFrenchFile), expected);
  // A new text with a translation: learned, then given the translation.
  EXPECT_EQ(Translate("Print", false, false, "Imprimer"), "Imprimer");
  EXPECT_EQ(Translate("Print"), "Imprimer");
}

TEST_F(TranslateTest, NativeKeyIsAddedOnceWhenMissing) {
  Start();
  EXPECT_EQ(Translate("Open", false, true), "Ouvrir");
  // The added row has the sides swapped: its NativeText is the text that was asked for and its
  // DefaultText is the translation. The second call finds "Open" as a native text and adds
  // nothing.
  std::vector<Row> expected = With(kFrench, {Row{"français", "Open", "English", "Ouvrir"}});
  EXPECT_EQ(Working(), expected);
  EXPECT_EQ(ReadTable(kFrenchFile), expected);
  EXPECT_EQ(Translate("Open", false, true), "Ouvrir");
  EXPECT_EQ(Working(), expected);
  // A row whose NativeText is the text already exists: nothing is added.
  EXPECT_EQ(Translate("Shortcuts", false, true), "Shortcuts");
  EXPECT_EQ(Working(), expected);
}

TEST_F(TranslateTest, KeepTextReturnsTheTextAsPassed) {
  Start();
  // The text is unknown to the table and has a placeholder, yet the braces stay and no row is
  // learned.
  EXPECT_EQ(Translate("Category PickList for {E-Mail}", false, false, "", true), "Category PickList for {E-Mail}");
  // A known text also comes back untranslated when the last argument is true.
  EXPECT_EQ(Translate("Open", false, false, "", true), "Open");
  EXPECT_EQ(Working(), kFrench);
}

TEST_F(TranslateTest, WithoutAWorkingTableEveryTextComesBackUnchanged) {
  // A language file that cannot be read as a table leaves an instance without a recordset, which
  // is a different state from having no instance at all.
  env.WriteProgramFile(kFrenchFile, "not a table");
  CreateGlobalLanguage();
  ASSERT_TRUE(GlobalLanguage());
  ASSERT_FALSE(GlobalLanguage()->rs());
  auto files = ProgramFiles();
  // "Do {x}" keeps its braces here, whereas a normal lookup returns the sentence with them
  // removed.
  for (const std::string text : {"Open", "Do {x}", "", "It's"}) EXPECT_EQ(Translate(text), text);
  EXPECT_EQ(ProgramFiles(), files);
}

TEST_F(TranslateTest, FailuresGoToTheExecutionLogAndGiveTheTextBack) {
  // Logging is switched on before the first failing call, since the log lines are what the test
  // counts.
  tracer.LoggingOn = true;
  // No global instance.
  EXPECT_EQ(Translate("Open"), "Open");
  // A working table without the fields of a translation table.
  Start();
  // The replacement is an open recordset without the lookup fields, so the failure comes from the
  // fields and not from a closed table.
  auto odd = ado::Recordset::Create();
  odd->Fields().Append("Text", ado::adVarChar, 50);
  odd->Open();
  GlobalLanguage()->SetRs(odd);
  EXPECT_EQ(Translate("Close"), "Close");
  // A closed working table.
  Start();
  GlobalLanguage()->rs()->Close();
  EXPECT_EQ(Translate("Close"), "Close");

  auto lines = LogLines("Quorvel.log");
  std::vector<std::string> errors;
  // The log holds other lines too, so the error lines are picked out by their text before they are
  // counted.
  for (const auto& line : lines) {
    if (line.find("Translate - Error: ") != std::string::npos) errors.push_back(line);
  }
  // Each of the three failing calls leaves two error lines, one ending in "Initialize" and one in
  // "Terminate", which makes six. So errors[2] is the first line of the second failure, the one
  // for "Close".
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_NE(errors[0].find("Translate - Error: Object variable not set\tOpen"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(errors[0].ends_with("Initialize"));
  EXPECT_TRUE(errors[1].ends_with("Terminate"));
  EXPECT_NE(errors[2].find("\tClose"), std::string::npos) << errors[2];
}

TEST_F(TranslateTest, WhileLoggingEveryTranslationGoesToTheSystemErrorLogWithItsCaller) {
  Start();
  tracer.LoggingOn = true;
  // Enters a caller's frame, which the log lines must name. The matching Terminate call further
  // down takes it off again, so the pair has to stay balanced.
  modQVL::TraceExecution(tracer, "clsExplorer", "SetupQuorvelCommandBar", modQVL::kInitialize);
  EXPECT_EQ(Translate("Shortcuts"), "Shortcuts");
  EXPECT_EQ(Translate("Do you wish to load the {English} parameters?"),
            "Voulez-vous charger les paramètres anglais ?");
  EXPECT_EQ(Translate("It's"), "It's");
  modQVL::TraceExecution(tracer, "clsExplorer", "SetupQuorvelCommandBar", modQVL::kTerminate);
  // With only Translate's own frame on the stack, nothing is written.
  EXPECT_EQ(Translate("Open"), "Ouvrir");
  tracer.LoggingOn = false;
  EXPECT_EQ(Translate("Close"), "Fermer");

  auto lines = LogLines("QVSystem.log");
  // Five texts are translated, but "Open" has no caller on the stack and "Close" comes after
  // logging is off, which leaves three lines.
  ASSERT_EQ(lines.size(), 3u);
  // Left of the arrow is the form used for the lookup, with {var} for the placeholder and the
  // apostrophe doubled; on the right is the text that was returned.
  const std::vector<std::string> expected = {
      "\tclsExplorer\tSetupQuorvelCommandBar\tShortcuts -> Shortcuts",
      "\tclsExplorer\tSetupQuorvelCommandBar\tDo you wish to load the {var} parameters? -> Voulez-vous charger les "
      "paramètres anglais ?",
      "\tclsExplorer\tSetupQuorvelCommandBar\tIt''s -> It's",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with("3/15/2024 9:00:00 AM")) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(expected[i])) << lines[i];
  }
}

// A handler that runs while a lookup pumps messages may translate too: both
// calls get their own answers and the table stays whole.
TEST_F(TranslateTest, ReentrantTranslationWhileTheScanPumps) {
  Start({English("Hello", "français", "Bonjour")});
  std::string inner;
  // The posted call does not run here but when the loop is pumped, inside the Translate call
  // below. It writes to inner by reference, which must therefore still be alive then.
  env.Loop().Post([&] { inner = Translate("Open"); });
  // Not found by its native side: learned, then the scan passes the
  // "Bonjour" row (pumping once) and takes the learned one.
  EXPECT_EQ(Translate("Hello", true), "Hello");
  EXPECT_EQ(inner, "Open");
  // No work left over shows that the posted call ran during the scan and was not merely queued.
  EXPECT_EQ(env.Loop().PendingWork(), 0u);
  // "Hello" stands before "Open", so the outer call had added its row before the inner one ran.
  EXPECT_EQ(Working(), (std::vector<Row>{English("Hello", "français", "Bonjour"), English("Hello"), English("Open")}));
  EXPECT_EQ(ReadTable(kUserFile), Working());
}

TEST_F(TranslateTest, TextTooLongForTheTableIsNotLearnedAndLeavesNoHalfRow) {
  Start();
  // 600 characters exceed the 512 a text field takes, so storing the new row fails partway.
  std::string longText(600, 'x');
  EXPECT_EQ(Translate(longText), longText);
  EXPECT_EQ(Working(), kFrench);
  // A row left in edit mode would still be pending at the next operation on the recordset, so the
  // failed addition must have been cancelled.
  EXPECT_EQ(GlobalLanguage()->rs()->EditMode(), ado::adEditNone);
  EXPECT_EQ(Translate("Open"), "Ouvrir");
}

// A text asked again is answered from what the session kept, until the
// table changes: a stored translation, a row changed in the table and
// reindexed, a new global instance over a changed file, another language.
// A text holding a digit (whether it is a number depends on the locale) is
// never kept.
TEST_F(TranslateTest, KeptAnswersLastUntilTheTableOrTheLanguageChanges) {
  Start();
  struct Step {
    std::string name;
    std::function<void()> change;
    std::string expected;
  };
  // The steps build on one another and must run in this order: each starts from the table and the
  // kept answers that the one before left.
  const std::vector<Step> steps = {
      {"first asked", [] {}, "Fermer"},
      {"asked again", [] {}, "Fermer"},
      {"a stored translation",
       [&] { EXPECT_EQ(Translate("Close", false, false, "Fermer tout"), "Fermer tout"); }, "Fermer tout"},
      {"the row changed in the table and reindexed",
       [&] {
         ado::Recordset& rs = *GlobalLanguage()->rs();
         // A filter left over from a lookup could hide the row that is searched for here.
         rs.SetFilter(Variant(""));
         for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
           if (rs.Field(Variant(kDefaultTextField)).Value().ToString() != "Close") continue;
           rs.Field(Variant(kNativeTextField)).SetValue(Variant("Clore"));
           rs.Update();
           break;
         }
         // The value was written straight to the recordset, past the index. Reindexing makes the
         // index take up the new text, and an answer kept from before must then no longer be used.
         ASSERT_TRUE(GlobalLanguage()->Reindex());
       },
       "Clore"},
      {"a new instance over a changed file",
       [&] {
         std::vector<Row> rows = kFrench;
         rows[1].nativeText = "Fermer la fiche";
         WriteTable(kFrenchFile, rows);
         WriteTable(kUserFile, rows);
         // Rewriting the files does not touch the table in memory; the new text is seen once a new
         // instance has read them.
         CreateGlobalLanguage();
       },
       "Fermer la fiche"},
      {"another language",
       [&] {
         WriteTable("italiano.xml", {English("Close", "italiano", "Chiudere")});
         ASSERT_TRUE(SwitchLanguage("italiano"));
       },
       "Chiudere"},
      {"no table any more", [&] { SaveAndReleaseGlobalLanguage(); }, "Close"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // The first call has to notice the change, and the second must not fall back to an older kept
    // answer.
    for (int call = 0; call < 2; ++call) EXPECT_EQ(Translate("Close"), step.expected);
  }
}

TEST_F(TranslateTest, OnlyAnswersOfTextsWithoutDigitsAreKept) {
  Start(With(kFrench, {English("Page 2", "français", "Page deux")}));
  EXPECT_EQ(Translate("Open"), "Ouvrir");
  EXPECT_EQ(Session().Memo().Size(), 1u);
  EXPECT_EQ(Translate("Open"), "Ouvrir");
  EXPECT_EQ(Translate("Page 2"), "Page deux");
  EXPECT_EQ(Translate("Page 2"), "Page deux");
  // Two calls for "Page 2" were answered correctly but left the count at 1, so the digit keeps the
  // answer out of the memo even when the text has a row of its own.
  EXPECT_EQ(Session().Memo().Size(), 1u);
  EXPECT_EQ(Translate("Close"), "Fermer");
  EXPECT_EQ(Session().Memo().Size(), 2u);
}

TEST(TranslationMemoTest, KeepsUnderOneTableAndVersionAndAtMostItsLimit) {
  TranslationMemo memo;
  // The instance has no table loaded; it serves as an identity for the memo to key on.
  auto table = std::make_shared<clsLanguage>();
  EXPECT_EQ(memo.Find(table, 1, "Open"), nullptr);
  memo.Keep(table, 1, "Open", "Ouvrir");
  ASSERT_NE(memo.Find(table, 1, "Open"), nullptr);
  EXPECT_EQ(*memo.Find(table, 1, "Open"), "Ouvrir");
  EXPECT_EQ(memo.Find(table, 1, "open"), nullptr) << "texts are kept as asked, case and all";
  EXPECT_EQ(memo.Find(table, 2, "Open"), nullptr);
  // The memo holds one table and version at a time. Keeping an answer under version 2 discards
  // version 1, so the size is 1 and not 2.
  memo.Keep(table, 2, "Close", "Fermer");
  EXPECT_EQ(memo.Size(), 1u) << "another version drops what the last one kept";
  EXPECT_EQ(memo.Find(table, 1, "Open"), nullptr);
  // Counting starts at the current size of 1, so kMaxTexts - 1 different texts are added and the
  // memo ends up exactly full.
  for (std::size_t i = memo.Size(); i < TranslationMemo::kMaxTexts; ++i) memo.Keep(table, 2, std::to_string(i), "x");
  EXPECT_EQ(memo.Size(), TranslationMemo::kMaxTexts);
  // A new text in a full memo empties it first instead of pushing out a single entry, so "one
  // more" is all that remains.
  memo.Keep(table, 2, "one more", "y");
  EXPECT_EQ(memo.Size(), 1u);
  ASSERT_NE(memo.Find(table, 2, "one more"), nullptr);
  EXPECT_EQ(*memo.Find(table, 2, "one more"), "y");
}

TEST(TranslationMemoTest, AnotherTableOfTheSameVersionIsNotAnsweredFromIt) {
  TranslationMemo memo;
  auto table = std::make_shared<clsLanguage>();
  memo.Keep(table, 3, "Open", "Ouvrir");
  // The version is the same and the text was kept, so the different instance is the sole reason
  // for the miss.
  EXPECT_EQ(memo.Find(std::make_shared<clsLanguage>(), 3, "Open"), nullptr);
  EXPECT_EQ(memo.Find(nullptr, 3, "Open"), nullptr);
  // A table made once the first is released, wherever it lies, is another.
  table.reset();
  // Each temporary is released before the next is made, so one may well land at the address of the
  // first table. Comparing bare addresses could then give "Ouvrir" for the wrong table; several
  // tries make such a match more likely to show.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(memo.Find(std::make_shared<clsLanguage>(), 3, "Open"), nullptr);
}

TEST(TranslationIndexVersionTest, EveryChangeOfTheRowsGivesANewVersion) {
  TranslationIndex a;
  std::uint64_t before = a.Version();
  TranslationIndex::Entry entry;
  entry.native = Variant("français");
  entry.nativeText = Variant("Ouvrir");
  entry.defaultLanguage = Variant("English");
  entry.defaultText = Variant("Open");
  const TranslationIndex::Id id = a.Add(entry);
  // Answers are kept under a version number, so a change that left it as it was would let an
  // outdated answer through. Adding, changing and clearing are checked in turn, with before
  // renewed after each step.
  EXPECT_NE(a.Version(), before);
  before = a.Version();
  a.SetNative(id, Variant("français"), Variant("Ouvrir tout"));
  EXPECT_NE(a.Version(), before);
  before = a.Version();
  a.Clear();
  EXPECT_NE(a.Version(), before);
}

TEST_F(TranslateTest, TheRuntimesTranslatorTranslatesThroughTheCurrentGlobalTable) {
  WriteTable("italiano.xml", {English("Open", "italiano", "Aprire")});
  // The translator is given the session and not a table, so it follows when the table is switched
  // or released and need not be made anew.
  SessionTranslator session(Session());
  // The calls go through the base class, so they reach the session by way of the virtual
  // Translate.
  runtime::Translator& runtimeView = session;
  EXPECT_EQ(runtimeView.Translate("Open"), "Open");  // no table yet
  Start();
  EXPECT_EQ(runtimeView.Translate("Open"), "Ouvrir");
  ASSERT_TRUE(SwitchLanguage("italiano"));
  EXPECT_EQ(runtimeView.Translate("Open"), "Aprire");
  SaveAndReleaseGlobalLanguage();
  EXPECT_EQ(runtimeView.Translate("Open"), "Open");
}

}  // namespace
}  // namespace qv::modLanguage::test
