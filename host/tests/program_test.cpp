// The program as a person starts it: `quorvel --profile DIR --script FILE`,
// the real binary in a process of its own, with the add-in loaded by the
// mail client and reached through what it publishes on Application.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "testing/temp_folder.h"

namespace qv::host {
namespace {

class Program : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string output;
  };

  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  // Runs the program on a fresh profile with the script; the user's folders
  // (settings, data) are the test's own.
  Result Run(const std::string& script) {
    const char* program = std::getenv("QUORVEL_PROGRAM_QUORVEL");
    if (!program || !*program) {
      ADD_FAILURE() << "QUORVEL_PROGRAM_QUORVEL names no program (run the tests through CTest)";
      return {};
    }
    auto file = folder.Write("script.txt", script);
    std::string home = Quoted(folder.String());
    std::string command = "HOME=" + home + " XDG_DATA_HOME=" + home + " XDG_CONFIG_HOME=" + home + " " +
                          Quoted(program) + " --profile " + Quoted((folder.Path() / "profile").string()) +
                          " --script " + Quoted(file.string()) + " 2>&1";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot start " << program;
      return r;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  qv::testing::TempFolder folder{"program"};
};

TEST_F(Program, TheAddInIsLoadedAndAnswersThroughClientObject) {
  auto r = Run(
      "eval TypeName(Application.ClientObject)\n"
      "eval Application.ClientObject.SortDelimitedString(\"pear;Apple;fig\")\n"
      "eval Application.ClientObject.GetParameter(\"No Such Parameter\", \"the default\")\n"
      "eval Application.ClientObject.JoinArray(Application.ClientObject.SplitString(\"a-b-c\", \"-\"), \"+\")\n"
      "quit\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "\n= ClientObject\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "\n= Apple;fig;pear\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "\n= the default\n")) << "GetParameter answers once a session runs:\n" << r.output;
  EXPECT_TRUE(Has(r.output, "\n= a+b+c\n")) << r.output;
}

TEST_F(Program, AFailedExpressionIsReportedAndTheSessionGoesOn) {
  auto r = Run(
      "eval Application.ClientObject.NoSuchMember\n"
      "eval 1 +\n"
      "eval 6 * 7\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "> eval Application.ClientObject.NoSuchMember\nerror: ")) << r.output;
  EXPECT_TRUE(Has(r.output, "> eval 1 +\nerror: ")) << r.output;
  EXPECT_TRUE(Has(r.output, "> eval 6 * 7\n= 42\n")) << r.output;
}

}  // namespace
}  // namespace qv::host
