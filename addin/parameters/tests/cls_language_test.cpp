// Loading the translation tables: which file becomes the working table, which
// files are made or changed on the way, the session's language, language
// changes and the save at the end of the session.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/test_support/language_test_support.h"

namespace qv::modLanguage::test {
namespace {

// The four row sets differ so that a table's content tells which file it came from: "Ouvrir" with
// "Fermer" is français.xml, "Aprire" is italiano.xml, and "Learned" occurs in the user's rows
// alone.
const std::vector<Row> kDefaults = {English("Open"), English("Close")};
const std::vector<Row> kLanguageFrench = {English("Open", "français", "Ouvrir"), English("Close", "français", "Fermer")};
const std::vector<Row> kItalian = {English("Open", "italiano", "Aprire")};
const std::vector<Row> kUsers = {English("Open", "français", "Ouvrir"), English("Learned")};
const char* const kCorrupt = "<xml>this is no persisted recordset";

// What a file holds before or after: rows, the unreadable text, or nothing.
struct FileState {
  // The rows count for the kind Rows; the other two kinds leave them empty.
  enum Kind { Missing, Rows, Corrupt } kind = Missing;
  std::vector<Row> rows;
};
FileState Has(std::vector<Row> rows) { return FileState{FileState::Rows, std::move(rows)}; }
const FileState kMissing{FileState::Missing, {}};
const FileState kUnreadable{FileState::Corrupt, {}};

class LoadingTables : public LanguageTest {
 protected:
  // Missing writes nothing and deletes nothing, so a caller that wants the file absent must have
  // removed it beforehand.
  void Put(const std::string& name, const FileState& state) {
    if (state.kind == FileState::Rows) WriteTable(name, state.rows);
    if (state.kind == FileState::Corrupt) env.WriteProgramFile(name, kCorrupt);
  }
  // An unreadable file is compared byte for byte, which shows that loading neither repaired nor
  // rewrote it. The ASSERT leaves just this helper, so the caller's checks of the other files
  // still run.
  void ExpectFile(const std::string& name, const FileState& state) {
    SCOPED_TRACE("file " + name);
    switch (state.kind) {
      case FileState::Missing: EXPECT_FALSE(Exists(name)); break;
      case FileState::Corrupt: EXPECT_EQ(Bytes(name), kCorrupt); break;
      case FileState::Rows:
        ASSERT_TRUE(Exists(name));
        EXPECT_EQ(ReadTable(name), state.rows);
        break;
    }
  }
};

// The cases fix the order of the sources: the user's file, then the language's file, then the
// defaults. The file states afterwards matter as much as the rows, since a fallback may also
// create or replace a file on its way.
TEST_F(LoadingTables, WorkingTableComesFromTheFirstReadableSource) {
  struct Case {
    std::string name;
    std::string languageBefore;  // CurrentLanguage when the table is made
    FileState defaults, french, italian, user;
    std::string languageAfter;
    // An empty vector and nullopt are different outcomes. With no file at all an open table
    // without rows is expected, but with an unreadable source and nothing to fall back on rs() is
    // null.
    std::optional<std::vector<Row>> working;  // nullopt: no working table
    // The defaults file has no "after" state because loading must leave it alone; it is checked
    // against its state before.
    FileState frenchAfter, italianAfter, userAfter;
  };
  // The first two cases follow each other as two starts would. With just the defaults file,
  // français.xml is made from it and testuser.xml stays missing; once français.xml exists, the
  // next start copies it to testuser.xml. The italiano cases start with a user's file in French,
  // which must not survive the change of language: it is made again from italiano.xml, or removed
  // if that file had to be seeded from the defaults.
  const std::vector<Case> cases = {
      {"first start on a French system with only the defaults file", "", Has(kDefaults), kMissing, kMissing,
       kMissing, "français", kDefaults, Has(kDefaults), kMissing, kMissing},
      {"second start: the language file is copied as the user's file", "", Has(kDefaults), Has(kLanguageFrench), kMissing,
       kMissing, "français", kLanguageFrench, Has(kLanguageFrench), kMissing, Has(kLanguageFrench)},
      {"the user's file is the working table", "", Has(kDefaults), Has(kLanguageFrench), kMissing, Has(kUsers), "français",
       kUsers, Has(kLanguageFrench), kMissing, Has(kUsers)},
      {"change to italiano: the user's file is made again from italiano.xml", "italiano", Has(kDefaults),
       Has(kLanguageFrench), Has(kItalian), Has(kUsers), "italiano", kItalian, Has(kLanguageFrench), Has(kItalian), Has(kItalian)},
      {"change to a language without a file: the defaults seed it", "italiano", Has(kDefaults), Has(kLanguageFrench),
       kMissing, Has(kUsers), "italiano", kDefaults, Has(kLanguageFrench), Has(kDefaults), kMissing},
      {"no table file at all: an empty table in memory", "", kMissing, kMissing, kMissing, kMissing, "français",
       std::vector<Row>{}, kMissing, kMissing, kMissing},
      {"unreadable user's file: the readable language file is used, not replaced", "", Has(kDefaults), Has(kLanguageFrench),
       kMissing, kUnreadable, "français", kLanguageFrench, Has(kLanguageFrench), kMissing, kUnreadable},
      {"unreadable language file: the defaults are copied over it", "", Has(kDefaults), kUnreadable, kMissing,
       kMissing, "français", kDefaults, Has(kDefaults), kMissing, kMissing},
      {"unreadable language file and no defaults: no working table", "", kMissing, kUnreadable, kMissing, kMissing,
       "français", std::nullopt, kUnreadable, kMissing, kMissing},
      {"unreadable defaults file copied over a missing language file: no working table", "", kUnreadable, kMissing,
       kMissing, kMissing, "français", std::nullopt, kUnreadable, kMissing, kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files left by the previous case would otherwise count as sources here, because Put skips the
    // missing ones.
    for (const char* name : {"LanguageDefaults.xml", "français.xml", "italiano.xml", "testuser.xml"}) {
      std::filesystem::remove(Program(name));
    }
    Put("LanguageDefaults.xml", c.defaults);
    Put("français.xml", c.french);
    Put("italiano.xml", c.italian);
    Put("testuser.xml", c.user);
    // The language has to be set before Create, which picks the files by it. With an empty name
    // Create takes the language from the locale, here "français".
    SetCurrentLanguage(c.languageBefore);

    // The instance lives for one pass of the loop, so it is gone before the next case removes and
    // rewrites the files.
    auto language = clsLanguage::Create(Session());

    EXPECT_EQ(CurrentLanguage(), c.languageAfter);
    if (c.working) {
      // The lines below dereference rs(), so a null table has to end the test here.
      ASSERT_TRUE(language->rs());
      EXPECT_TRUE(language->rs()->IsOpen());
      EXPECT_EQ(RowsOf(*language->rs()), *c.working);
      EXPECT_TRUE(language->Indexed());
    } else {
      EXPECT_FALSE(language->rs());
    }
    ExpectFile("LanguageDefaults.xml", c.defaults);
    ExpectFile("français.xml", c.frenchAfter);
    ExpectFile("italiano.xml", c.italianAfter);
    ExpectFile("testuser.xml", c.userAfter);
    // No temporary file of a copy is left behind.
    for (const auto& name : ProgramFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST_F(LoadingTables, DefaultsTableFromItsFileOrEmptyWithNullableNativeFields) {
  WriteTable("LanguageDefaults.xml", kDefaults);
  auto loaded = clsLanguage::Create(Session());
  ASSERT_TRUE(loaded->rsDefault());
  EXPECT_EQ(RowsOf(*loaded->rsDefault()), kDefaults);

  // The second instance has to read the file again: it gets an empty table although the first one
  // loaded two rows from the same name.
  env.WriteProgramFile("LanguageDefaults.xml", kCorrupt);
  auto made = clsLanguage::Create(Session());
  ASSERT_TRUE(made->rsDefault());
  EXPECT_TRUE(made->rsDefault()->IsOpen());
  EXPECT_EQ(made->rsDefault()->RecordCount(), 0);
  // Attributes is a set of flags, so the nullable bit is masked out. The native field has it and
  // the default field does not.
  EXPECT_NE(made->rsDefault()->Field(Variant(kNativeField)).Attributes() & ado::adFldIsNullable, 0);
  EXPECT_EQ(made->rsDefault()->Field(Variant(kDefaultField)).Attributes() & ado::adFldIsNullable, 0);
}

// No file is written first, so Create builds the table in memory. Unlike in the defaults table
// made this way, the native field is not nullable here.
TEST_F(LoadingTables, EmptyWorkingTableHasTheFourFieldsNoneNullable) {
  auto language = clsLanguage::Create(Session());
  ASSERT_TRUE(language->rs());
  const auto& defs = language->rs()->Definitions();
  ASSERT_EQ(defs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(language->rs()->Field(Variant::Long(i)).Attributes() & ado::adFldIsNullable, 0);
  }
}

TEST_F(LoadingTables, UnknownLocaleNamesTheLanguageFileDotXml) {
  // This locale gives no language, so CurrentLanguage stays empty and the file name is the empty
  // name plus ".xml".
  locale.name = "xx_YY";
  WriteTable(".xml", kLanguageFrench);
  auto language = clsLanguage::Create(Session());
  EXPECT_EQ(CurrentLanguage(), "");
  ASSERT_TRUE(language->rs());
  EXPECT_EQ(RowsOf(*language->rs()), kLanguageFrench);
}

TEST_F(LoadingTables, UserNameThatIsNoPlainNameGetsNoFileOfItsOwn) {
  // The user's file is named after the user, and this name would lead two directories up. The
  // working table must then come straight from français.xml, with no copy made.
  env.Machine().SetUserName("..\\..\\other");
  WriteTable("français.xml", kLanguageFrench);
  // Taken after français.xml is written, so any difference later is a file that Create made.
  auto before = ProgramFiles();
  auto language = clsLanguage::Create(Session());
  ASSERT_TRUE(language->rs());
  EXPECT_EQ(RowsOf(*language->rs()), kLanguageFrench);
  EXPECT_EQ(ProgramFiles(), before);
  EXPECT_TRUE(std::filesystem::is_empty(env.Root() / "settings"));
}

TEST_F(LoadingTables, ReleaseClosesBothTablesAndSavesNothing) {
  WriteTable("LanguageDefaults.xml", kDefaults);
  WriteTable("testuser.xml", kUsers);
  auto language = clsLanguage::Create(Session());
  // These handles keep the recordsets alive beyond the reset of the instance, so that they can
  // still be asked whether they are open.
  auto rs = language->rs();
  auto rsDefault = language->rsDefault();
  // The row is completed with Update, so the table in memory really differs from the file when the
  // instance goes.
  rs->AddNew();
  rs->Field(Variant(kDefaultTextField)).SetValue(Variant("unsaved"));
  rs->Field(Variant(kDefaultField)).SetValue(Variant("English"));
  rs->Field(Variant(kNativeField)).SetValue(Variant("français"));
  rs->Field(Variant(kNativeTextField)).SetValue(Variant("unsaved"));
  rs->Update();
  // Read after Update and before the reset, so the comparison covers the release alone.
  std::string userBytes = Bytes("testuser.xml");
  language.reset();
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_FALSE(rsDefault->IsOpen());
  EXPECT_EQ(Bytes("testuser.xml"), userBytes);
}

TEST_F(LoadingTables, TablesByNameAndAReplacedWorkingTableIsIndexed) {
  auto language = clsLanguage::Create(Session());
  Variant rs = language->Get("rs");
  ASSERT_TRUE(rs.IsObject());
  EXPECT_EQ(rs.AsObject().get(), language->rs().get());
  EXPECT_TRUE(language->Get("rsDefault").IsObject());

  // The session began without files, so its table was empty. Finding one row for "Close" proves
  // that Set built the index again from the new table.
  auto other = MakeTable(kLanguageFrench);
  language->Set("rs", Variant(other));
  EXPECT_EQ(language->rs(), other);
  EXPECT_EQ(language->Index().DefaultRows("Close").size(), 1u);
  // Nothing clears the table, while an object that is no recordset is refused with an error.
  language->Set("rs", Variant::Nothing());
  EXPECT_FALSE(language->rs());
  EXPECT_THROW(language->Set("rs", Variant(std::make_shared<clsLanguage>())), AutomationError);
}

class LanguageOfTheSession : public LanguageTest {};

TEST_F(LanguageOfTheSession, SwitchReplacesTheInstanceAndRebuildsTheUsersFile) {
  WriteTable("français.xml", kLanguageFrench);
  WriteTable("italiano.xml", kItalian);
  CreateGlobalLanguage();
  auto first = GlobalLanguage();
  ASSERT_TRUE(first && first->rs());
  auto firstTable = first->rs();
  EXPECT_EQ(ReadTable("testuser.xml"), kLanguageFrench);

  // The test gives up its own hold on the instance, so that the switch can really release it. The
  // table is held separately to see it closed.
  first.reset();
  ASSERT_TRUE(SwitchLanguage("italiano"));
  EXPECT_EQ(CurrentLanguage(), "italiano");
  ASSERT_TRUE(GlobalLanguage());
  EXPECT_FALSE(firstTable->IsOpen());  // the old instance was released
  EXPECT_EQ(RowsOf(*GlobalLanguage()->rs()), kItalian);
  EXPECT_EQ(ReadTable("testuser.xml"), kItalian);
}

TEST_F(LanguageOfTheSession, NameThatIsNoPlainFileNameIsRefusedWithAMessage) {
  WriteTable("français.xml", kLanguageFrench);
  CreateGlobalLanguage();
  auto before = GlobalLanguage();
  auto files = ProgramFiles();
  // The names cover a relative path, the bare parent directory, a backslash and an absolute path.
  for (const std::string bad : {"../../etc/français", "..", "sub\\italiano", "/tmp/x"}) {
    SCOPED_TRACE(bad);
    // The answer must be queued before the call that shows the box. SwitchLanguage reports a bad
    // name to the user and returns false, whereas SetCurrentLanguage throws.
    env.User().ExpectBoxContaining("cannot be used").Answer(win::BoxResult::OK);
    EXPECT_FALSE(SwitchLanguage(bad));
    EXPECT_EQ(CurrentLanguage(), "français");
    EXPECT_EQ(GlobalLanguage(), before);
    EXPECT_THROW(SetCurrentLanguage(bad), AutomationError);
    EXPECT_EQ(CurrentLanguage(), "français");
  }
  env.User().Verify();
  ASSERT_FALSE(env.User().Boxes().empty());
  EXPECT_NE(env.User().Boxes().back().request.text.find("{/tmp/x}"), std::string::npos);
  EXPECT_EQ(ProgramFiles(), files);
}

TEST_F(LanguageOfTheSession, SessionEndLeavesAnExistingLanguageFileAsItWas) {
  WriteTable("français.xml", kLanguageFrench);
  CreateGlobalLanguage();
  auto rs = GlobalLanguage()->rs();
  // The new row does not match this filter, so it is hidden in the table when the session ends.
  // français.xml exists already and must keep its bytes, even though the table has learned a text.
  rs->SetFilter(Variant(DefaultLookupFilter("Open")));
  rs->AddNew();
  rs->Field(Variant(kNativeField)).SetValue(Variant("français"));
  rs->Field(Variant(kNativeTextField)).SetValue(Variant("Appris"));
  rs->Field(Variant(kDefaultField)).SetValue(Variant("English"));
  rs->Field(Variant(kDefaultTextField)).SetValue(Variant("Learned"));
  rs->Update();
  std::string frenchBytes = Bytes("français.xml");

  SaveAndReleaseGlobalLanguage();
  EXPECT_FALSE(GlobalLanguage());
  EXPECT_EQ(Bytes("français.xml"), frenchBytes);
}

TEST_F(LanguageOfTheSession, SessionEndCreatesAMissingLanguageFileWithEveryRow) {
  WriteTable("testuser.xml", kUsers);
  CreateGlobalLanguage();
  // The filter hides the "Open" row. ADO's Save writes just the rows a filter lets through, so the
  // filter has to be lifted before the save for both rows to reach français.xml.
  GlobalLanguage()->rs()->SetFilter(Variant(DefaultLookupFilter("Learned")));
  SaveAndReleaseGlobalLanguage();
  EXPECT_FALSE(GlobalLanguage());
  EXPECT_EQ(ReadTable("français.xml"), kUsers);
}

}  // namespace
}  // namespace qv::modLanguage::test
