#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "host/commands.h"
#include "host/session_commands.h"
#include "host/session_host.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

// One command line and what it must yield. The two texts are searched for anywhere in their
// stream, and since an empty text is found in every string, a row that leaves one empty asserts
// nothing about that stream.
struct Case {
  std::vector<std::string> args;
  int status;
  const char* outContains;
  const char* errContains;
};

TEST(ProgramCommandLine, HelpVersionAndUnknownCommands) {
  const Case cases[] = {
      {{"--help"}, 0, "Usage:", ""},
      {{"--profile"}, 2, "", "--profile needs a value"},
      {{"--bogus"}, 2, "", "unknown option '--bogus'"},
      {{"--help"}, 0, "quorvel --version", ""},
      {{"--version"}, 0, "quorvel 0.1.0", ""},
      {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
  };
  for (const auto& c : cases) {
    // Fresh streams for each row, so text printed by an earlier command line can't satisfy a later
    // one.
    std::ostringstream out, err;
    EXPECT_EQ(Main(c.args, out, err), c.status);
    EXPECT_NE(out.str().find(c.outContains), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.errContains), std::string::npos) << err.str();
  }
}

// Gives each test a folder that exists from SetUp to TearDown. Files made with Write vanish with
// it, so a test must finish with its paths before it ends.
class ProgramCommands : public ::testing::Test {
 protected:
  // The process id keeps test runs going on side by side apart, and the test name separates tests
  // within one process. The name can be asked for here because the fixture object is built while
  // its test is already the current one.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("quorvel-host-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Returns the full path, ready to be passed as an argument. Binary mode keeps the \r\n line ends
  // exactly as the test spells them.
  std::string Write(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Main reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

TEST_F(ProgramCommands, ScriptRunsMainWithItsArguments) {
  auto file = Write("hello.vbs",
                    "Function Main(a, b)\r\n  MsgBox \"Hi \" & a\r\n  Main = a & \"+\" & b\r\nEnd Function\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(Main({"script", file, "x", "y"}, out, err), 0) << err.str();
  // The message box text comes first because it is printed while the script runs; the result line
  // follows once the function has returned. With x and y bound in order to a and b, the value is
  // "x+y".
  EXPECT_EQ(out.str(), "Hi x\nresult: x+y\n");
}

TEST_F(ProgramCommands, ScriptErrorsGiveLineAndStatusOne) {
  auto file = Write("bad.vbs", "Dim a\r\na = 1 / 0\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(Main({"script", file}, out, err), 1);
  EXPECT_EQ(err.str(), "quorvel script: " + file + ": line 2: error 11: Division by zero\n");
}

TEST_F(ProgramCommands, RecordsetPrintsFieldsAndRows) {
  // The tab is written as a character reference because an XML parser turns a literal tab inside
  // an attribute into a blank. The second row leaves out NativeText, which the schema allows to be
  // null.
  auto file = Write("t.xml", R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
 xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
 xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
 <s:ElementType name='row' content='eltOnly' rs:updatable='true'>
  <s:AttributeType name='Native' rs:number='1' rs:write='true'>
   <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='20' rs:maybenull='false'/>
  </s:AttributeType>
  <s:AttributeType name='NativeText' rs:number='2' rs:nullable='true' rs:write='true'>
   <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='512'/>
  </s:AttributeType>
  <s:extends type='rs:rowbase'/>
 </s:ElementType>
</s:Schema>
<rs:data>
 <z:row Native='English' NativeText='Tab&#x09;here'/>
 <z:row Native='Deutsch'/>
</rs:data>
</xml>)");
  std::ostringstream out, err;
  EXPECT_EQ(Main({"recordset", file}, out, err), 0) << err.str();
  // One line per field with name, type number and size, then a blank line, then the rows. Tabs
  // separate the columns, so the tab inside a value is printed as \t, and the absent value as \N
  // to tell it from an empty one.
  EXPECT_EQ(out.str(), "Native\t200\t20\nNativeText\t200\t512\n\nEnglish\tTab\\there\nDeutsch\t\\N\n");
}

TEST_F(ProgramCommands, UnreadableFilesAndMissingArgumentsFail) {
  const std::string missingScript = (dir_ / "missing.vbs").string();
  // Hides the struct of the same name above within this test. The expected error is only a
  // beginning, as the recordset rows end where the reason for the failure starts.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the start of the one line on standard error
  } cases[] = {
      {{"recordset", (dir_ / "missing.xml").string()}, 1, "quorvel recordset: " + (dir_ / "missing.xml").string() + ": "},
      {{"recordset", dir_.string()}, 1, "quorvel recordset: " + dir_.string() + ": "},
      {{"recordset"}, 2, "quorvel recordset: one file is needed"},
      {{"script"}, 2, "quorvel script: a file is needed"},
      {{"script", missingScript}, 1, "quorvel script: " + missingScript + ": there is no such file"},
      {{"script", dir_.string()}, 1, "quorvel script: " + dir_.string() + ": is a directory, not a script file"},
      {{"script", "/dev/zero"}, 1, "quorvel script: /dev/zero: is not a regular file"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(Main(c.args, out, err), c.status) << c.args[0];
    const std::string text = err.str();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind(c.error, 0), 0u) << text;
    // Exactly one line break: a failure must be told in a single line, with nothing after it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(out.str(), "");
  }
}

TEST(ProgramHelp, EachCommandAnswersHelp) {
  struct Case {
    std::vector<std::string> args;
    const char* usage;
    const char* detail;
  } cases[] = {
      {{"session", "--help"}, "Usage: quorvel [session] [--profile DIR]", "--client-version V"},
      {{"--profile", "/nowhere", "--help"}, "Usage: quorvel [session] [--profile DIR]", "activate N"},
      {{"session", "-h"}, "Usage: quorvel [session]", "close [save|discard|prompt]"},
      {{"recordset", "--help"}, "Usage: quorvel recordset FILE.xml", "the ADO type number"},
      {{"script", "--help"}, "Usage: quorvel script FILE.vbs [ARGS...]", "answered with its default"},
      {{"script", "-h"}, "Usage: quorvel script FILE.vbs", "result: VALUE"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(Main(c.args, out, err), 0) << c.args[0];
    EXPECT_EQ(out.str().rfind(c.usage, 0), 0u) << out.str();
    EXPECT_NE(out.str().find(c.detail), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_FALSE(std::filesystem::exists("/nowhere")) << "help starts no session";
}

TEST(ProgramHelp, TheHelpTellsWhatANewcomerNeeds) {
  std::ostringstream out, err;
  ASSERT_EQ(Main({"--help"}, out, err), 0);
  // Long lines are wrapped: blanks and line breaks count alike.
  std::string help;
  // Folds each run of blanks and line breaks into one blank and drops leading ones, so "a\n   b"
  // becomes "a b" and a phrase is found even where the help wraps it.
  for (char c : out.str()) {
    bool blank = c == ' ' || c == '\n';
    if (!blank) help += c;
    else if (!help.empty() && help.back() != ' ') help += ' ';
  }
  std::vector<std::string> needed = {"9.0 (2000)", "10.0 (2002)", "11.0 (2003, the default)", "12.0 (2007)",
                                     "$HOME/.local/share/quorvel/profile", "answered with its default",
                                     "the ADO type number", "quorvel COMMAND --help", "Exit status"};
  // Taken from the live table, so each session command must have both its usage and its
  // description in the general help. These texts need single blanks themselves, or they could not
  // match the folded help.
  for (const auto& c : SessionCommandList()) {
    needed.push_back(c.usage);
    needed.push_back(c.description);
  }
  if (!DefaultProfileDir().empty()) needed.push_back(DefaultProfileDir());
  for (const auto& n : needed) EXPECT_NE(help.find(n), std::string::npos) << "the help lacks " << n;
}

// The manual page is written by hand: it must keep up with the table of
// commands and the options.
TEST(ProgramHelp, TheManualPageNamesEveryCommandAndOption) {
  std::ifstream in(qv::testing::SourcePath("docs/quorvel.1"));
  ASSERT_TRUE(in) << "docs/quorvel.1";
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  EXPECT_EQ(page.find(".TH QUORVEL 1 "), page.find(".TH")) << "a section 1 manual page";
  // The closing \fR directly after the name makes the match exact: a longer command that merely
  // begins with this name doesn't count.
  for (const auto& c : SessionCommandList()) {
    EXPECT_NE(page.find(".TP\n\\fB" + c.name + "\\fR"), std::string::npos) << "the page lacks the command " << c.name;
  }
  for (const auto& c : Commands()) {
    // Headings are the command's name in capitals, so recordset needs ".SH RECORDSET"; only
    // session has a longer heading of its own.
    std::string section = c.name == "session" ? "SESSION COMMANDS" : c.name;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& ch : section) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(page.find(".SH " + section + "\n"), std::string::npos) << "the page lacks a section on " << c.name;
  }
  // The page writes hyphens as \-, so the options are searched for in that form, each backslash
  // doubled for C++.
  for (const char* option : {"\\-\\-profile", "\\-\\-public", "\\-\\-user", "\\-\\-script", "\\-\\-client\\-version",
                             "\\-\\-help", "\\-\\-version", "\\-\\-virtual\\-clock", ".B 9.0", ".B 10.0", ".B 11.0",
                             ".B 12.0"}) {
    EXPECT_NE(page.find(option), std::string::npos) << "the page lacks " << option;
  }
}

}  // namespace
}  // namespace qv::host

namespace qv::host {
namespace {

// A null variable stands for one that isn't set, which is distinct from one set to an empty text;
// both must count as no display.
struct StartModeCase {
  std::vector<std::string> args;
  const char* display;      // DISPLAY
  const char* wayland;      // WAYLAND_DISPLAY
  const char* platform;     // QT_QPA_PLATFORM
  bool inputIsCommands;
  StartMode mode;
};

TEST(ProgramStartMode, WindowsOpenOnlyForAPersonWithADisplay) {
  using M = StartMode;
  const StartModeCase cases[] = {
      {{}, ":0", nullptr, nullptr, false, M::Window},
      {{}, nullptr, "wayland-0", nullptr, false, M::Window},
      {{}, nullptr, nullptr, "offscreen", false, M::Window},
      {{"--profile", "/tmp/p", "--client-version", "9.0"}, ":0", nullptr, nullptr, false, M::Window},
      // No display at all, or an empty variable: the terminal.
      {{}, nullptr, nullptr, nullptr, false, M::Terminal},
      {{}, "", "", "", false, M::Terminal},
      // Commands piped in or read from a file stay with the console.
      {{}, ":0", nullptr, nullptr, true, M::Terminal},
      {{"--script", "run.txt"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"--console"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"--profile", "/tmp/p", "--console"}, ":0", nullptr, nullptr, false, M::Terminal},
      // Help, version, other commands and the session named: the terminal.
      {{"--help"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"--version"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"session"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"script", "a.vbs"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"recordset", "t.xml"}, ":0", nullptr, nullptr, false, M::Terminal},
      // A wrong command line is refused in the terminal, where it is read.
      {{"--bogus"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"--profile"}, ":0", nullptr, nullptr, false, M::Terminal},
      {{"--client-version", "8.0"}, ":0", nullptr, nullptr, false, M::Terminal},
  };
  for (const auto& c : cases) {
    // Any other variable reads as unset, so a decision that came to depend on a further one would
    // see null here, whatever the real environment holds.
    auto environment = [&c](const char* name) -> const char* {
      const std::string n = name;
      if (n == "DISPLAY") return c.display;
      if (n == "WAYLAND_DISPLAY") return c.wayland;
      if (n == "QT_QPA_PLATFORM") return c.platform;
      return nullptr;
    };
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(ChooseStartMode(c.args, environment, c.inputIsCommands), c.mode)
        << "args: " << line << "display " << (c.display ? c.display : "-") << ", commands piped "
        << c.inputIsCommands;
  }
}

TEST(ProgramStartMode, TheConsoleOptionIsASessionOption) {
  SessionSettings settings;
  std::ostringstream err;
  // Stops the test on a refused command line, since the settings checked next mean something only
  // after a successful parse.
  ASSERT_TRUE(ParseSessionArgs({"--console", "--profile", "/tmp/p"}, settings, err)) << err.str();
  EXPECT_TRUE(settings.console);
  EXPECT_EQ(settings.profileDir, "/tmp/p");
  std::ostringstream out;
  // Help wins over the session option beside it: Main prints the text and returns 0.
  EXPECT_EQ(Main({"--console", "--help"}, out, err), 0);
  EXPECT_NE(out.str().find("--console"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace qv::host
