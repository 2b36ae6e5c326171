// The stored form of the tables, the lookup filters with their quoting, the
// index that stands for them, locale names and table-file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/locale_text.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translation_index.h"
#include "addin/parameters/translation_table.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "platform/ado/errors.h"

namespace qv::modLanguage::test {
namespace {

// Checks the pieces that lookups in a translation table are built from, without calling Translate
// itself. Recordsets are made in memory and compared with expected shapes, filter strings and row
// counts. The index is then held against the recordset's own filter, so the filter is the
// reference and the index must agree with it in rows and order. The last tests cover the mapping
// from a locale to a language name and from a language or user name to a table file. The
// environment variables that one test changes are put back by a guard object.
TEST(TranslationTableForm, FieldsInOrderWithSizesAndNullability) {
  struct Case {
    TableForm form;
    bool nativeNullable;
  };
  for (const Case& c : {Case{TableForm::Defaults, true}, Case{TableForm::Working, false}}) {
    auto rs = NewTranslationTable(c.form);
    ASSERT_TRUE(rs->IsOpen());
    EXPECT_EQ(rs->RecordCount(), 0);
    const auto& defs = rs->Definitions();
    ASSERT_EQ(defs.size(), 4u);
    const char* names[] = {kNativeField, kNativeTextField, kDefaultField, kDefaultTextField};
    const long sizes[] = {20, 512, 20, 512};
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(names[i]);
      // A numeric variant selects the field by position, so this checks the order of the fields as
      // well as their names.
      auto& field = rs->Field(Variant::Long(i));
      EXPECT_EQ(field.Name(), names[i]);
      EXPECT_EQ(field.Type(), ado::adVarChar);
      EXPECT_EQ(field.DefinedSize(), sizes[i]);
      bool nullable = (field.Attributes() & ado::adFldIsNullable) != 0;
      // Positions 0 and 1 are the native pair. In the Defaults form i = 1 must be nullable and i =
      // 2 must not; in the Working form none of the four may be.
      EXPECT_EQ(nullable, i < 2 && c.nativeNullable);
    }
  }
}

TEST(TranslationTableForm, TextLongerThanItsFieldIsRefusedWhole) {
  auto rs = NewTranslationTable(TableForm::Working);
  rs->AddNew();
  // The native field holds 20 characters, so 21 is the shortest value that must fail. The
  // assignment has to throw and must not cut the text to fit.
  EXPECT_THROW(rs->Field(Variant(kNativeField)).SetValue(Variant(std::string(21, 'x'))), AutomationError);
  // The row begun by AddNew is still pending after the throw; cancelling it must leave the table
  // with no row at all.
  rs->CancelUpdate();
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST(LookupFilters, ValuesAreQuotedWithDoubledApostrophes) {
  struct Case {
    std::string built;
    std::string expected;
  };
  // The quoting function adds the outer apostrophes itself and doubles the ones inside. The last
  // case shows both: two apostrophes become four, and the enclosing pair makes six.
  const std::vector<Case> cases = {
      {DefaultLookupFilter("Process Conflicts"), "Default = 'English' And DefaultText = 'Process Conflicts'"},
      {DefaultLookupFilter("Category PickList for {var}"),
       "Default = 'English' And DefaultText = 'Category PickList for {var}'"},
      {DefaultLookupFilter("Can't open"), "Default = 'English' And DefaultText = 'Can''t open'"},
      {DefaultLookupFilter(""), "Default = 'English' And DefaultText = ''"},
      {NativeLookupFilter("français", "Conflits"), "Native = 'français' And NativeText = 'Conflits'"},
      {NativeLookupFilter("l'italiano", "d'accordo"), "Native = 'l''italiano' And NativeText = 'd''accordo'"},
      {QuoteCriteriaText("''"), "''''''"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// A value pasted between apostrophes breaks the criteria or widens them; the
// quoted value selects exactly the rows that hold it.
TEST(LookupFilters, QuotedValueNeitherBreaksNorWidensTheFilter) {
  // The last row holds a text that looks like criteria, so the quoted filter has a real row to
  // find for it and must find just that one.
  auto rs = MakeTable({English("Open"), English("Close"), English("It's"), English("x' Or DefaultText <> '")});
  struct Case {
    std::string value;
    long pastedCount;  // -1: the pasted filter is refused
    long quotedCount;
  };
  // Pasted, "It's" closes the literal after "It" and leaves a stray "s'", which is refused. The
  // third value turns into DefaultText = 'x' Or DefaultText <> '', which is true for the four
  // rows. The fourth adds a condition on Native that the four rows meet, while no row has that
  // whole string as its text, hence 0 when quoted.
  const std::vector<Case> cases = {
      {"Open", 1, 1},
      {"It's", -1, 1},
      {"x' Or DefaultText <> '", 4, 1},
      {"nothing' Or Native = 'français", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string pasted = "Default = 'English' And DefaultText = '" + c.value + "'";
    if (c.pastedCount < 0) {
      EXPECT_THROW(rs->SetFilter(Variant(pasted)), AutomationError);
    } else {
      rs->SetFilter(Variant(pasted));
      EXPECT_EQ(rs->RecordCount(), c.pastedCount);
    }
    rs->SetFilter(Variant(DefaultLookupFilter(c.value)));
    EXPECT_EQ(rs->RecordCount(), c.quotedCount);
    // An empty filter shows the whole table again, so one case cannot narrow the rows that the
    // next one counts.
    rs->SetFilter(Variant(""));
  }
}

// Collects the bookmarks of the rows a filter shows, in the order the recordset walks them. There
// is no MoveFirst: setting the filter puts the cursor on the first visible row. The filter is
// cleared before returning, because the caller uses the same recordset for many filters in turn.
std::vector<double> FilteredBookmarks(ado::Recordset& rs, const std::string& filter) {
  std::vector<double> out;
  rs.SetFilter(Variant(filter));
  for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Bookmark().ToDouble());
  rs.SetFilter(Variant(""));
  return out;
}

// Turns the index's row ids into the bookmarks stored with them, keeping the order, so that the
// result can be compared directly with FilteredBookmarks.
std::vector<double> IndexBookmarks(const TranslationIndex& index, const TranslationIndex::Rows& ids) {
  std::vector<double> out;
  for (auto id : ids) out.push_back(index.At(id).bookmark);
  return out;
}

// The index answers what the recordset filter would show, row for row and
// in table order, for case, apostrophes, Null, other languages and blanks,
// and for texts of every length its keys are folded in: under sixteen
// bytes, sixteen, longer, with a letter beyond ASCII after the first
// sixteen bytes, longer than the key's buffer; and for letters beyond
// Latin-1 (Greek with its final sigma, Cyrillic, a letter whose lower case
// is shorter), bytes that are no UTF-8, and a long text beyond ASCII.
TEST(TranslationIndex, AnswersWhatTheLookupFilterShows) {
  // 300 letters and the 14 characters after them make 314, long for a key yet still within the 512
  // a text field takes.
  const std::string longText = std::string(300, 'L') + " of the Window";
  // Row lists the native language, native text, default language and default text in that order.
  // The row with three Nulls has the text "Open" but no language, so a filter on 'English' does
  // not show it.
  auto rs = MakeTable({
      English("The Status Bar Of The Explorer Window", "français", "La barre d'état de l'explorateur"),
      English("SIXTEEN CAPITALS", "français", "Seize capitales"),
      English("Les paramètres de l'ÉCRAN principal", "Deutsch", "Die Parameter des HAUPTBILDSCHIRMS"),
      English(longText, "français", "Long"),
      English("Open", "français", "Ouvrir"),
      English("OPEN", "italiano", "Aprire"),
      English("open ", "français", "Ouvrir "),
      English("It's", "français", "C''est"),
      English("Tom & Co", "français", "Tom & Co"),
      Row{std::string("français"), std::nullopt, std::string("English"), std::string("Untranslated")},
      Row{std::nullopt, std::nullopt, std::nullopt, std::string("Open")},
      Row{std::string("Deutsch"), std::string("Öffnen"), std::string("english"), std::string("Open")},
      Row{std::string("français"), std::string("Ouvrir"), std::string("Deutsch"), std::string("Öffnen")},
      English("ÉTÉ", "français", "Été"),
      English("ΣΟΦΊΑ ΚΑΙ ΛΌΓΟΣ", "Ελληνικά", "Σοφία και λόγος"),
      English("ПРИВЕТ МИР", "Русский", "ПРИВЕТ"),
      English("İstanbul Ÿes Ǆ", "Türkçe", "İSTANBUL"),
      English("bad \xC3 byte \xFF here", "français", "Octets \xE2\x82 seuls"),
      English("É" + std::string(300, 'x'), "français", "Très long"),
  });
  TranslationIndex index;
  index.Rebuild(*rs);
  // Rows with Null fields count as well: the index holds an entry for each of the 19 rows, whether
  // or not a lookup can reach it.
  ASSERT_EQ(index.Size(), 19u);

  // Besides other spellings of stored texts, the list has near misses: a trailing blank, a text
  // cut short by a word, "Sixteen Capital" with 15 letters against 16, and a final sigma exchanged
  // for a plain one. The expected rows are not written down, since the filter supplies them.
  const std::vector<std::string> texts = {"Open", "open", "open ", "It's", "Tom & Co", "Untranslated", "été",
                                          "Missing", "", "Ouvrir", "ouvrir ", "C''est", "Öffnen", "öFFNEN",
                                          "the status bar of the EXPLORER window", "the status bar of the explorer",
                                          "sixteen capitals", "Sixteen Capital", "LES PARAMÈTRES DE L'écran PRINCIPAL",
                                          "les paramètres de l'écran principal ", "die parameter des hauptbildschirms",
                                          std::string(300, 'l') + " OF THE WINDOW", std::string(300, 'l') + " of the",
                                          "σοφία και λόγος", "ΣΟΦΊΑ ΚΑΙ ΛΌΓΟς", "Σοφία και λόγοσ", "привет мир",
                                          "istanbul ÿes Ǆ", "İSTANBUL ŸES Ǆ", "BAD \xC3 BYTE \xFF HERE",
                                          "octets \xE2\x82 SEULS", "é" + std::string(300, 'X'), "istanbul"};
  // "English" is the native language of no row here, so it also checks that a default language is
  // not mistaken for a native one.
  const std::vector<std::string> languages = {"français", "FRANÇAIS", "italiano", "Deutsch", "English",
                                              "ελληνικά", "РУССКИЙ", "TÜRKÇE"};
  for (const auto& text : texts) {
    SCOPED_TRACE("text '" + text + "'");
    // The vectors are compared element by element, so the right rows in the wrong order fail too.
    // Where the filter shows nothing, the index must give an empty list.
    EXPECT_EQ(IndexBookmarks(index, index.DefaultRows(text)), FilteredBookmarks(*rs, DefaultLookupFilter(text)));
    for (const auto& language : languages) {
      SCOPED_TRACE("language " + language);
      EXPECT_EQ(IndexBookmarks(index, index.NativeRows(language, text)),
                FilteredBookmarks(*rs, NativeLookupFilter(language, text)));
    }
  }
}

TEST(TranslationIndex, FollowsAddedAndChangedRows) {
  auto rs = MakeTable({English("Open", "français", "Ouvrir")});
  TranslationIndex index;
  index.Rebuild(*rs);
  // The entry goes straight into the index and has no row in the recordset. The id returned by Add
  // is what later calls use to name it.
  auto added = index.Add(TranslationIndex::Entry{7, Variant("français"), Variant("Fermer"), Variant("English"),
                                                 Variant("Close")});
  ASSERT_EQ(index.DefaultRows("close").size(), 1u);
  EXPECT_EQ(index.DefaultRows("close")[0], added);
  EXPECT_EQ(index.NativeRows("français", "fermer").size(), 1u);

  // Changing the native side has to take the id out of the old key and put it under the new one;
  // the next two checks look at both ends.
  index.SetNative(added, Variant("italiano"), Variant("Chiudere"));
  EXPECT_TRUE(index.NativeRows("français", "Fermer").empty());
  EXPECT_EQ(index.NativeRows("italiano", "chiudere").size(), 1u);
  // The first row moves into the same native key: the list stays in table order.
  index.SetNative(0, Variant("italiano"), Variant("Chiudere"));
  // Id 0 came to this key after the added row did, so plain appending would give the added row
  // first.
  EXPECT_EQ(index.NativeRows("italiano", "Chiudere"), (TranslationIndex::Ids{0, added}));
  // Null on the native side removes the row from native lookups and leaves the other row under the
  // key untouched.
  index.SetNative(0, Variant::Null(), Variant::Null());
  EXPECT_EQ(index.NativeRows("italiano", "Chiudere"), (TranslationIndex::Ids{added}));
}

TEST(TranslationIndex, TableWithoutTheFieldsCannotBeIndexed) {
  auto rs = ado::Recordset::Create();
  rs->Fields().Append("Native", ado::adVarChar, 20);
  rs->Fields().Append("Text", ado::adVarChar, 512);
  rs->Open();
  TranslationIndex index;
  try {
    index.Rebuild(*rs);
    FAIL() << "a table without DefaultText was indexed";
  } catch (const AutomationError& e) {
    // 3265 is ADO's code for an item not found in a collection, which shows that the failure comes
    // from looking up a missing field.
    EXPECT_EQ(ado::AdoCode(e.Number()), 3265);
  }
  // A failed rebuild must leave no partly filled index behind.
  EXPECT_EQ(index.Size(), 0u);
}

TEST(TranslationIndex, ReadsFieldsByNameWhateverTheirOrder) {
  auto rs = ado::Recordset::Create();
  // The default pair is appended first, so the ordinals are 0 and 1 for it and 2 and 3 for the
  // native pair, the reverse of NewTranslationTable.
  for (const char* name : {kDefaultField, kDefaultTextField, kNativeField, kNativeTextField}) {
    rs->Fields().Append(name, ado::adVarChar, 512, ado::adFldIsNullable);
  }
  rs->Open();
  rs->AddNew();
  rs->Field(Variant(kDefaultField)).SetValue(Variant("English"));
  rs->Field(Variant(kDefaultTextField)).SetValue(Variant("Open"));
  rs->Field(Variant(kNativeField)).SetValue(Variant("français"));
  rs->Field(Variant(kNativeTextField)).SetValue(Variant("Ouvrir"));
  rs->Update();
  TranslationIndex index;
  index.Rebuild(*rs);
  ASSERT_EQ(index.DefaultRows("Open").size(), 1u);
  EXPECT_EQ(index.At(index.DefaultRows("Open")[0]).nativeText.ToString(), "Ouvrir");
  EXPECT_EQ(index.FieldOrdinals().native, 2u);
  EXPECT_EQ(index.FieldOrdinals().defaultText, 1u);
}

TEST(LocaleText, NativeLanguageNameOfTheUsersLocale) {
  struct Case {
    std::string locale;
    std::string native;
    std::string english;
  };
  // The part after the language code does not change the answer, whether it is a country, an
  // encoding or a modifier. "C", "POSIX" and an empty name count as English, while an unknown
  // language gives empty strings and no fallback.
  const std::vector<Case> cases = {
      {"fr_FR.UTF-8", "français", "French"}, {"fr_CA", "français", "French"},  {"it_IT@euro", "italiano", "Italian"},
      {"de_CH.UTF-8", "Deutsch", "German"},  {"en_GB", "English", "English"}, {"C", "English", "English"},
      {"POSIX", "English", "English"},       {"", "English", "English"},       {"nn_NO", "norsk", "Norwegian"},
      {"xx_YY", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const UserLocale locale{c.locale};
    EXPECT_EQ(GetLocaleText(locale, 0, LOCALE_SNATIVELANGNAME), c.native);
    // Identifier 0 and LOCALE_USER_DEFAULT must both lead to the locale passed in.
    EXPECT_EQ(GetLocaleText(locale, LOCALE_USER_DEFAULT, LOCALE_SNATIVELANGNAME), c.native);
    EXPECT_EQ(GetLocaleText(locale, 0, LOCALE_SENGLANGUAGE), c.english);
    EXPECT_EQ(GetLocaleText(locale, 0, 0x7777), "");
  }
}

// Sets or clears an environment variable for the guard's lifetime.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before Set runs, because a later setenv may invalidate
    // the pointer that getenv returned.
    if (const char* old = std::getenv(name)) previous_ = old;
    Set(value);
  }
  // An empty previous_ means the variable did not exist, so it is removed again and not left
  // behind as an empty string.
  ~ScopedVariable() { Set(previous_ ? previous_->c_str() : nullptr); }
  // A copy would restore the variable a second time, possibly after someone else had set it.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Null removes the variable, while "" sets it to an empty value. The locale test needs both
  // states.
  void Set(const char* value) {
    if (value) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Just the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(LocaleText, TheUsersLocaleFromTheEnvironment) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    std::string expected;
  };
  // The order of precedence is LC_ALL, LC_MESSAGES, LANG, and then the built-in "en_US".
  const std::vector<Case> cases = {
      {"fr_FR.UTF-8", "de_DE", "it_IT", "fr_FR.UTF-8"},
      {"", "de_DE", "it_IT", "de_DE"},  // an empty variable counts as unset
      {nullptr, nullptr, "it_IT", "it_IT"},
      {nullptr, nullptr, nullptr, "en_US"},
      {"", "", "", "en_US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The guards live for one pass of the loop, so each case starts from the process's own
    // environment.
    ScopedVariable all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(UserLocale::FromEnvironment().name, c.expected);
  }
}

TEST(LocaleText, LocaleIdentifiersByPrimaryLanguage) {
  const UserLocale locale{"en_US"};
  EXPECT_EQ(GetLocaleText(locale, 0x040C, LOCALE_SNATIVELANGNAME), "français");
  // 0x040C and 0x0C0C differ in the country part but share the low ten bits, 0x0C, which stand for
  // French. In 0x047F those bits are 0x7F, which gives no language name.
  EXPECT_EQ(GetLocaleText(locale, 0x0C0C, LOCALE_SNATIVELANGNAME), "français");
  EXPECT_EQ(GetLocaleText(locale, 0x0410, LOCALE_SNATIVELANGNAME), "italiano");
  EXPECT_EQ(GetLocaleText(locale, 0x0407, LOCALE_SISO639LANGNAME), "de");
  EXPECT_EQ(GetLocaleText(locale, 0x047F, LOCALE_SNATIVELANGNAME), "");
}

TEST(TableFileNames, OnlyPlainNamesNameATableFile) {
  struct Case {
    std::string name;
    bool plain;
  };
  // Two dots are refused wherever they stand, while a single dot is allowed. The last name is
  // built with an explicit length of 5; without it the string would end at the zero byte and
  // become the plain name "nul".
  const std::vector<Case> cases = {
      {"français", true},     {"English", true},       {"", true},           {"norsk (bokmål)", true},
      {"Language.Defaults", true}, {"../français", false}, {"..", false},       {"a..b", false},
      {"sub/français", false}, {"C:\\x\\français", false}, {"\\\\server\\share", false}, {"/etc/passwd", false},
      {"tab\tname", false},   {std::string("nul\0x", 5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPlainTableName(c.name), c.plain);
    if (c.plain) {
      EXPECT_NO_THROW(RequirePlainLanguageName(c.name));
    } else {
      try {
        RequirePlainLanguageName(c.name);
        // ADD_FAILURE does not leave the test, so the remaining names are still tried.
        ADD_FAILURE() << "accepted";
      } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), kBadFileName);
        EXPECT_NE(e.Description().find("cannot be used"), std::string::npos) << e.Description();
      }
    }
  }
}

class TableFilePaths : public LanguageTest {};

TEST_F(TableFilePaths, FilesOfTheProgramFolder) {
  EXPECT_EQ(DefaultsFilePath(), env.ProgramFolder() / "LanguageDefaults.xml");
  EXPECT_EQ(LanguageFilePath("français"), env.ProgramFolder() / "français.xml");
  EXPECT_EQ(LanguageFilePath(""), env.ProgramFolder() / ".xml");
  // A language name that is not plain throws here, whereas an unusable user name below gives an
  // empty optional.
  EXPECT_THROW(LanguageFilePath("../français"), AutomationError);
  ASSERT_TRUE(PerUserFilePath().has_value());
  EXPECT_EQ(*PerUserFilePath(), env.ProgramFolder() / "testuser.xml");
  // The backslash makes the name unusable as a file name. The domain is not stripped to reach
  // "testuser"; there is simply no per-user path.
  env.Machine().SetUserName("DOMAIN\\testuser");
  EXPECT_FALSE(PerUserFilePath().has_value());
  env.Machine().SetUserName("../../testuser");
  EXPECT_FALSE(PerUserFilePath().has_value());
}

}  // namespace
}  // namespace qv::modLanguage::test
