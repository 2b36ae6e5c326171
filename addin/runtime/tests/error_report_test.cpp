// The system error log "QVSystem.log": line layout, appending, and a log that
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/runtime/error_report.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/file_system.h"

namespace qv::runtime::test {
namespace {

class ErrorReportTest : public RuntimeTest {
 protected:
  std::filesystem::path ReportPath() const { return env.ProgramFolder() / "QVSystem.log"; }
  std::string ReportBytes() { return env.Folder().Read("program/QVSystem.log"); }
};

TEST_F(ErrorReportTest, OneLineOfDateTimeTabAndDescription) {
  struct Case {
    const char* name;
    int hour, minute, second;
    std::string description;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a diagnostic point", 9, 0, 0, "rs-1", "3/15/2024 9:00:00 AM\trs-1\r\n"},
      {"afternoon", 13, 5, 9, "No Matching ID's", "3/15/2024 1:05:09 PM\tNo Matching ID's\r\n"},
      {"empty description", 9, 30, 0, "", "3/15/2024 9:30:00 AM\t\r\n"},
      {"midnight shows the date alone", 0, 0, 0, "EOF-1", "3/15/2024\tEOF-1\r\n"},
      {"noon", 12, 0, 0, "FolderID-1", "3/15/2024 12:00:00 PM\tFolderID-1\r\n"},
      {"written in the ANSI code page", 9, 0, 0, "Caf\u00e9 \u2013 m\u00e9mo", "3/15/2024 9:00:00 AM\tCaf\xe9 \x96 m\xe9mo\r\n"},
      {"tabs in the text stay", 9, 0, 0, "a\tb", "3/15/2024 9:00:00 AM\ta\tb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(ReportPath());
    SetTime(c.hour, c.minute, c.second);
    modQVL::WriteErrorReport(c.description);
    EXPECT_EQ(ReportBytes(), c.bytes);
  }
}

TEST_F(ErrorReportTest, EachCallAppendsAndTheFileOnlyGrows) {
  env.WriteProgramFile("QVSystem.log", "3/14/2024 5:00:00 PM\told line\r\n");
  SetTime(9, 0, 0);
  modQVL::WriteErrorReport("Message is Nothing-1");
  SetTime(9, 0, 1);
  modQVL::WriteErrorReport("No Matching ID's");
  EXPECT_EQ(ReportBytes(),
            "3/14/2024 5:00:00 PM\told line\r\n"
            "3/15/2024 9:00:00 AM\tMessage is Nothing-1\r\n"
            "3/15/2024 9:00:01 AM\tNo Matching ID's\r\n");
  EXPECT_EQ(modQVL::SystemErrorLogPath(), ReportPath());
}

TEST_F(ErrorReportTest, ALogThatCannotBeWrittenLosesTheLineQuietly) {
  // Read-only: the line is lost, the file kept as it was.
  env.WriteProgramFile("QVSystem.log", "kept\r\n");
  win::FileSystem::SetAttributes(ReportPath().string(), win::attr::ReadOnly);
  modQVL::WriteErrorReport("rs-1");
  win::FileSystem::SetAttributes(ReportPath().string(), 0);
  EXPECT_EQ(ReportBytes(), "kept\r\n");

  // A folder in the log's place.
  std::filesystem::remove(ReportPath());
  std::filesystem::create_directory(ReportPath());
  modQVL::WriteErrorReport("rs-1");
  EXPECT_TRUE(std::filesystem::is_directory(ReportPath()));

  // No program folder at all.
  env.Machine().SetProgramFolder(env.Root() / "missing");
  modQVL::WriteErrorReport("rs-1");
  EXPECT_FALSE(std::filesystem::exists(env.Root() / "missing"));
}

// The report file held open between lines writes, at each call, what the
// plain call writes, and loses the lines the plain call loses.
TEST_F(ErrorReportTest, AHeldReportFileWritesAndLosesWhatThePlainCallDoes) {
  win::KeptAppendFile held;
  env.WriteProgramFile("QVSystem.log", "3/14/2024 5:00:00 PM\told line\r\n");
  SetTime(9, 0, 0);
  modQVL::WriteErrorReport(held, "held one");
  modQVL::WriteErrorReport("plain one");
  SetTime(0, 0, 0);
  modQVL::WriteErrorReport(held, "Caf\u00e9 at midnight");
  EXPECT_EQ(ReportBytes(),
            "3/14/2024 5:00:00 PM\told line\r\n"
            "3/15/2024 9:00:00 AM\theld one\r\n"
            "3/15/2024 9:00:00 AM\tplain one\r\n"
            "3/15/2024\tCaf\xe9 at midnight\r\n");

  // Removed: the next line starts it again.
  std::filesystem::remove(ReportPath());
  modQVL::WriteErrorReport(held, "after removal");
  EXPECT_EQ(ReportBytes(), "3/15/2024\tafter removal\r\n");

  // Read-only: lost, the file as it was.
  win::FileSystem::SetAttributes(ReportPath().string(), win::attr::ReadOnly);
  modQVL::WriteErrorReport(held, "lost");
  win::FileSystem::SetAttributes(ReportPath().string(), 0);
  EXPECT_EQ(ReportBytes(), "3/15/2024\tafter removal\r\n");

  // A folder in its place: lost.
  std::filesystem::remove(ReportPath());
  std::filesystem::create_directory(ReportPath());
  modQVL::WriteErrorReport(held, "lost");
  EXPECT_TRUE(std::filesystem::is_directory(ReportPath()));
  std::filesystem::remove(ReportPath());

  // No program folder: lost, nothing made; back, the line lands there.
  env.Machine().SetProgramFolder(env.Root() / "missing");
  modQVL::WriteErrorReport(held, "lost");
  EXPECT_FALSE(std::filesystem::exists(env.Root() / "missing"));
  env.Machine().SetProgramFolder(env.ProgramFolder());
  modQVL::WriteErrorReport(held, "back");
  EXPECT_EQ(ReportBytes(), "3/15/2024\tback\r\n");
}

}  // namespace
}  // namespace qv::runtime::test
