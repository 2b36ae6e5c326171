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

}  // namespace
}  // namespace qv::runtime::test
