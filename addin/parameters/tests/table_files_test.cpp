// Writing table files: a save replaces the file in one step, and a save or
// copy that fails leaves the old file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translate.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "platform/ado/errors.h"

namespace qv::modLanguage::test {
namespace {

// Files of this process may not grow beyond `bytes` while it lives: writing
// past the limit fails (EFBIG), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

std::vector<Row> ManyRows(int n) {
  std::vector<Row> rows;
  for (int i = 0; i < n; ++i) rows.push_back(English("Text number " + std::to_string(i)));
  return rows;
}

class TableFiles : public LanguageTest {
 protected:
  void ExpectNoTemporaryFiles() {
    for (const auto& name : ProgramFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
};

TEST_F(TableFiles, SaveReplacesTheFileWithEveryRowOfTheTable) {
  WriteTable("français.xml", {English("Old")});
  auto rs = MakeTable({English("Open", "français", "Ouvrir"), English("Close")});
  rs->SetFilter(Variant(DefaultLookupFilter("Open")));
  SaveTableFile(*rs, Program("français.xml"));
  EXPECT_EQ(ReadTable("français.xml"), (std::vector<Row>{English("Open", "français", "Ouvrir"), English("Close")}));
  EXPECT_EQ(ProgramFiles(), (std::vector<std::string>{"français.xml"}));
  // Missing files are made.
  SaveTableFile(*rs, Program("LanguageDefaults.xml"));
  EXPECT_EQ(ReadTable("LanguageDefaults.xml").size(), 2u);
}

TEST_F(TableFiles, FailedSaveKeepsTheOldFile) {
  WriteTable("français.xml", {English("Old")});
  const std::string old = Bytes("français.xml");
  auto rs = MakeTable(ManyRows(200));
  {
    FileSizeLimit limit(old.size() + 100);
    try {
      SaveTableFile(*rs, Program("français.xml"));
      ADD_FAILURE() << "the save did not fail";
    } catch (const AutomationError& e) {
      EXPECT_EQ(ado::AdoCode(e.Number()), 3004) << e.Description();
    }
  }
  EXPECT_EQ(Bytes("français.xml"), old);
  ExpectNoTemporaryFiles();
}

TEST_F(TableFiles, FailedCopyKeepsTheDestinationAndAMissingSourceIsReported) {
  WriteTable("big.xml", ManyRows(200));
  WriteTable("testuser.xml", {English("Mine")});
  const std::string mine = Bytes("testuser.xml");
  {
    FileSizeLimit limit(mine.size() + 100);
    EXPECT_THROW(CopyTableFile(Program("big.xml"), Program("testuser.xml")), AutomationError);
  }
  EXPECT_EQ(Bytes("testuser.xml"), mine);
  ExpectNoTemporaryFiles();
  try {
    CopyTableFile(Program("missing.xml"), Program("testuser.xml"));
    ADD_FAILURE() << "copied a missing file";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::FileNotFound);
  }
  EXPECT_EQ(Bytes("testuser.xml"), mine);
  CopyTableFile(Program("big.xml"), Program("testuser.xml"));
  EXPECT_EQ(Bytes("testuser.xml"), Bytes("big.xml"));
}

TEST_F(TableFiles, SaveIfMissingNeverReplacesAFile) {
  WriteTable("français.xml", {English("Old")});
  const std::string old = Bytes("français.xml");
  auto rs = MakeTable({English("New")});
  EXPECT_FALSE(SaveTableFileIfMissing(*rs, Program("français.xml")));
  EXPECT_EQ(Bytes("français.xml"), old);
  EXPECT_TRUE(SaveTableFileIfMissing(*rs, Program("italiano.xml")));
  EXPECT_EQ(ReadTable("italiano.xml"), (std::vector<Row>{English("New")}));
  ExpectNoTemporaryFiles();
}

TEST_F(TableFiles, SaveIntoAMissingFolderFailsAndLeavesNothing) {
  auto rs = MakeTable({English("New")});
  EXPECT_THROW(SaveTableFile(*rs, env.ProgramFolder() / "missing" / "x.xml"), AutomationError);
  ExpectNoTemporaryFiles();
}

// A learned text whose save fails: the user's file keeps what it held, the
// text is still learned in memory and reaches the file with the next save.
TEST_F(TableFiles, TranslateWhoseSaveFailsLosesNothing) {
  WriteTable("français.xml", ManyRows(50));
  WriteTable("testuser.xml", ManyRows(50));
  CreateGlobalLanguage();
  const std::string userFile = Bytes("testuser.xml");
  {
    FileSizeLimit limit(userFile.size() / 2);
    EXPECT_EQ(Translate("Process Conflicts"), "Process Conflicts");
  }
  EXPECT_EQ(Bytes("testuser.xml"), userFile);
  ExpectNoTemporaryFiles();
  EXPECT_EQ(RowsOf(*GlobalLanguage()->rs()).back(), English("Process Conflicts"));
  // Learned once: the next call finds it and writes nothing.
  EXPECT_EQ(Translate("Process Conflicts"), "Process Conflicts");
  EXPECT_EQ(Bytes("testuser.xml"), userFile);
  EXPECT_EQ(Translate("Another"), "Another");
  auto saved = ReadTable("testuser.xml");
  ASSERT_EQ(saved.size(), 52u);
  EXPECT_EQ(saved[50], English("Process Conflicts"));
  EXPECT_EQ(saved[51], English("Another"));
}

// A filled translation whose save to the language file fails: the call
// that found its text gives the text back; the language file is unchanged.
TEST_F(TableFiles, StoredTranslationWhoseSaveFailsKeepsTheLanguageFile) {
  WriteTable("français.xml", ManyRows(50));
  WriteTable("testuser.xml", ManyRows(50));
  CreateGlobalLanguage();
  const std::string french = Bytes("français.xml");
  {
    FileSizeLimit limit(french.size() / 2);
    EXPECT_EQ(Translate("Text number 3", false, false, "Texte numéro 3"), "Text number 3");
  }
  EXPECT_EQ(Bytes("français.xml"), french);
  ExpectNoTemporaryFiles();
}

}  // namespace
}  // namespace qv::modLanguage::test
