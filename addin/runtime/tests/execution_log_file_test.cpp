// The execution log's file, held open by the session's tracer from one line
// to the next: each line is in the file as soon as it is traced, a log
// deleted or moved aside starts again at its path, and a session that ends
// abruptly loses no line.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/vbruntime.h"

namespace qv::runtime::test {
namespace {

using modQVL::TraceExecution;

std::string WholeLogFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::size_t LinesIn(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

class ExecutionLogFileTest : public RuntimeTest {};

TEST_F(ExecutionLogFileTest, EachLineIsInTheFileWhenTracedAndALogDeletedOrMovedStartsAgain) {
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  ASSERT_EQ(LogLines().size(), 1u);
  TraceExecution(tracer, "modQVL", "GetParameter", "Initialize");
  ASSERT_EQ(LogLines().size(), 2u);

  modQVL::DeleteExecutionLog();
  EXPECT_FALSE(LogExists());
  TraceExecution(tracer, "modQVL", "GetParameter", "Terminate");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\tGetParameter"), std::string::npos);

  const std::filesystem::path aside = LogPath().string() + ".old";
  std::filesystem::rename(LogPath(), aside);
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\tParameters"), std::string::npos);
  EXPECT_EQ(LinesIn(WholeLogFile(aside)), 1u);
}

TEST_F(ExecutionLogFileTest, ALineAfterTheProgramFolderChangedGoesToTheNewFoldersLog) {
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  const std::filesystem::path first = LogPath();
  const std::filesystem::path other = env.ProgramFolder() / "other";
  std::filesystem::create_directory(other);
  env.Machine().SetProgramFolder(other);
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  env.Machine().SetProgramFolder(env.ProgramFolder());
  EXPECT_EQ(LinesIn(WholeLogFile(first)), 1u);
  EXPECT_EQ(LinesIn(WholeLogFile(other / modQVL::kExecutionLogFile)), 1u);
}

// The session's process killed without anything closed: every line traced
// before is in the file.
TEST_F(ExecutionLogFileTest, ASessionKilledLosesNoLineItTraced) {
  tracer.LoggingOn = true;
  EXPECT_EXIT(
      {
        for (int i = 0; i < 50; ++i) {
          TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
          TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
        }
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(LogLines().size(), 100u);
}

// A line's fields are appended to it in place: the line is what the fields
// fitted and padded on their own make, for texts shorter, as long as and
// longer than their widths, in characters of one to four bytes.
TEST(ExecutionLogLine, TheFieldsAreWhatFitToWidthAndPadToWidthMakeThem) {
  const std::vector<std::string> characters = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::vector<std::string> texts = {""};
  for (const std::string& character : characters) {
    for (long n : {1L, 31L, 32L, 33L, 39L, 40L, 41L, 59L, 60L, 61L, 90L}) {
      std::string text;
      for (long i = 0; i < n; ++i) text += i % 2 == 0 ? character : std::string("b");
      texts.push_back(text);
    }
  }
  modQVL::LogLine line;
  line.when = Date{vb::DateSerial(2024, 3, 15).serial + vb::TimeSerial(9, 30, 5).serial};
  line.timeOfDay = 34205.25;
  line.indentTabs = 2;
  line.step = "Initialize";
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    line.description = text;
    line.module = text;
    line.procedure = text;
    const std::string expected = modQVL::DateTimeText(line.when) + "\t" +
                                 modQVL::FitToWidth(text, modQVL::kDescriptionWidth) + "\t" +
                                 modQVL::TimeOfDayText(line.timeOfDay) + "\t\t" +
                                 modQVL::PadToWidth(text, modQVL::kModuleWidth) + "\t" +
                                 modQVL::PadToWidth(text, modQVL::kProcedureWidth) + "\tInitialize\r\n";
    EXPECT_EQ(modQVL::FormatLogLine(line), expected);
  }
}

}  // namespace
}  // namespace qv::runtime::test
