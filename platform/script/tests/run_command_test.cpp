// `quorvel script FILE.vbs [ARGS]`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/script/run_command.h"

namespace qv::script {
namespace {

namespace fs = std::filesystem;

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("qv-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& bytes) {
    fs::path p = dir / "test.vbs";
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  int Run(const std::string& file, const std::vector<std::string>& args = {}) {
    out.str("");
    err.str("");
    return RunScriptCommand(file, args, out, err);
  }

  fs::path dir;
  std::ostringstream out, err;
};

TEST_F(RunCommand, RunsTopLevelThenMainAndPrintsTheResult) {
  std::string file = Write(
      "MsgBox \"loading\"\r\n"
      "Function Main(a, b)\r\n"
      "  MsgBox \"line one\" & vbCrLf & \"line two\"\r\n"
      "  Main = a & b & MsgBox(\"sure?\", vbYesNo + vbDefaultButton2)\r\n"
      "End Function\r\n");
  EXPECT_EQ(Run(file, {"x", "y"}), 0);
  EXPECT_EQ(out.str(), "loading\nline one\nline two\nsure?\nresult: xy7\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(RunCommand, WithoutMainOnlyTheTopLevelRuns) {
  EXPECT_EQ(Run(Write("MsgBox 1 + 1\n")), 0);
  EXPECT_EQ(out.str(), "2\n");
}

TEST_F(RunCommand, ResultsAsText) {
  EXPECT_EQ(Run(Write("Function Main()\n  Main = Null\nEnd Function\n")), 0);
  EXPECT_EQ(out.str(), "result: Null\n");
  EXPECT_EQ(Run(Write("Function Main()\n  Main = Array(1)\nEnd Function\n")), 0);
  EXPECT_EQ(out.str(), "result: Variant()\n");
  EXPECT_EQ(Run(Write("Function Main()\nEnd Function\n")), 0);
  EXPECT_EQ(out.str(), "result: \n");
}

TEST_F(RunCommand, CompileErrorsGoToStderrWithStatusOne) {
  EXPECT_EQ(Run(Write("MsgBox 1\nDim s As String\n")), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "quorvel script: " + (dir / "test.vbs").string() + ": line 2: error 1025: Expected end of statement\n");
}

TEST_F(RunCommand, RuntimeErrorsAfterWhatRan) {
  EXPECT_EQ(Run(Write("Function Main()\n  MsgBox \"before\"\n  Main = 1 / 0\nEnd Function\n")), 1);
  EXPECT_EQ(out.str(), "before\n");
  EXPECT_EQ(err.str(), "quorvel script: " + (dir / "test.vbs").string() + ": line 3: error 11: Division by zero\n");
}

TEST_F(RunCommand, MainWithOtherArgumentCountIsAnError) {
  EXPECT_EQ(Run(Write("Function Main(a)\nEnd Function\n"), {}), 1);
  EXPECT_EQ(err.str(), "quorvel script: " + (dir / "test.vbs").string() +
                          ": line 1: error 450: Wrong number of arguments or invalid property assignment\n");
}

TEST_F(RunCommand, OnlyRegularFilesWithinTheCapAreRead) {
  fs::path fifo = dir / "pipe.vbs";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::path huge = dir / "huge.vbs";
  std::ofstream(huge, std::ios::binary) << "MsgBox 1\n";
  // Sparse: the size is there without the bytes.
  fs::resize_file(huge, kMaxScriptFileBytes + 1);
  std::ofstream(dir / "unreadable.vbs") << "MsgBox 1\n";
  fs::permissions(dir / "unreadable.vbs", fs::perms::none);
  bool rootReadsAnything = ::access((dir / "unreadable.vbs").c_str(), R_OK) == 0;
  struct Case {
    fs::path file;
    std::string why;
  } cases[] = {
      {dir / "absent.vbs", "there is no such file"},
      {dir, "is a directory, not a script file"},
      {"/dev/null", "is not a regular file (a device, a pipe or a socket is not read)"},
      {fifo, "is not a regular file (a device, a pipe or a socket is not read)"},
      {huge, "the file has " + std::to_string(kMaxScriptFileBytes + 1) + " bytes, more than the 256 MiB a script may have"},
      {dir / "unreadable.vbs", "cannot be opened: Permission denied"},
  };
  for (const auto& c : cases) {
    if (rootReadsAnything && c.file.filename() == "unreadable.vbs") continue;
    EXPECT_EQ(Run(c.file.string()), 1) << c.file;
    EXPECT_EQ(out.str(), "") << c.file;
    EXPECT_EQ(err.str(), "quorvel script: " + c.file.string() + ": " + c.why + "\n");
  }
}

TEST_F(RunCommand, ReadsAnsiUnlessMarkedUtf8) {
  // "é" in Windows-1252 is one byte, 0xE9.
  EXPECT_EQ(Run(Write("MsgBox \"caf\xE9\"\n")), 0);
  EXPECT_EQ(out.str(), "caf\xC3\xA9\n");
  EXPECT_EQ(Run(Write("\xEF\xBB\xBFMsgBox \"caf\xC3\xA9 \xE2\x82\xAC\"\n")), 0);
  EXPECT_EQ(out.str(), "caf\xC3\xA9 \xE2\x82\xAC\n");
}

TEST(DecodeScriptFile, BomWithInvalidUtf8FallsBackToAnsi) {
  EXPECT_EQ(DecodeScriptFile("\xEF\xBB\xBF\xE9"), "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9");
  EXPECT_EQ(DecodeScriptFile("plain"), "plain");
}

}  // namespace
}  // namespace qv::script
