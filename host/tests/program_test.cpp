// The program as a person starts it: `quorvel --profile DIR --script FILE`,
// the real binary in a process of its own, with the add-in loaded by the
// mail client and reached through what it publishes on Application.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"
#include "platform/windows/settings.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

// Most of these tests are about the client program: the product's own
// start (its setup wizard on a new profile, which would read the script's
// lines) is switched off in the profile's settings, as a user does with
// "Run" = "No" (read and set back to "Yes" by each start).
void ProgramKeepProductOff(const std::filesystem::path& profileDir) {
  std::filesystem::create_directories(profileDir);
  win::Settings(profileDir).SaveSetting("Quorvel", "Startup", "Run", "No");
}

class Program : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string output;  // standard output, with standard error when they were merged
    std::string errors;  // standard error, when kept apart
  };

  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  static std::string ProgramPath() {
    const char* program = std::getenv("QUORVEL_PROGRAM_QUORVEL");
    if (!program || !*program) {
      ADD_FAILURE() << "QUORVEL_PROGRAM_QUORVEL names no program (run the tests through CTest)";
      return {};
    }
    return program;
  }

  // The user's folders (settings, data) are the test's own.
  std::string HomeIsTheTests() const {
    std::string home = Quoted(folder.String());
    return "HOME=" + home + " XDG_DATA_HOME=" + home + " XDG_CONFIG_HOME=" + home + " ";
  }

  // Runs a shell command line; `program` in it stands for the program.
  // Standard error goes to a file of its own when `apart`, else into the output.
  Result Shell(const std::string& line, bool apart) {
    Result r;
    std::string program = ProgramPath();
    if (program.empty()) return r;
    std::string command = "cd " + Quoted(folder.String()) + " && QUORVEL=" + Quoted(program) + "; " + line;
    auto errFile = folder.Path() / "stderr.txt";
    command = "( " + command + " ) " + (apart ? "2>" + Quoted(errFile.string()) : std::string("2>&1"));
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot start " << program;
      return r;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (apart) r.errors = folder.Read("stderr.txt");
    return r;
  }

  std::string Profile() const { return Quoted((folder.Path() / "profile").string()); }

  // Runs the program on a fresh profile with the script.
  Result Run(const std::string& script, bool productStarts = false) {
    if (!productStarts) ProgramKeepProductOff(folder.Path() / "profile");
    auto file = folder.Write("script.txt", script);
    return Shell(HomeIsTheTests() + "\"$QUORVEL\" --profile " + Profile() + " --script " + Quoted(file.string()), false);
  }

  // Runs a session whose commands come through a pipe, as `cmd | quorvel` does.
  Result Piped(const std::string& commands) {
    ProgramKeepProductOff(folder.Path() / "profile");
    auto file = folder.Write("commands.txt", commands);
    return Shell("cat " + Quoted(file.string()) + " | " + HomeIsTheTests() + "\"$QUORVEL\" --profile " + Profile(),
                 true);
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  qv::testing::TempFolder folder{"program"};
};

// The add-in's session runs once the user has a folder set: a first run
// (without the product) makes the default one in the public folders, and
// the profile's settings name it as the setup leaves them.
TEST_F(Program, TheAddInIsLoadedAndAnswersThroughClientObject) {
  auto setup = Run(
      "folder-set\n"
      "eval Application.GetNamespace(\"MAPI\").Folders.Item(\"Public Folders\").Folders.Item(\"All Public "
      "Folders\").Folders.Item(\"Quorvel\").EntryID\n"
      "eval Application.GetNamespace(\"MAPI\").Folders.Item(\"Public Folders\").Folders.Item(\"All Public "
      "Folders\").Folders.Item(\"Quorvel\").StoreID\n");
  ASSERT_EQ(setup.status, 0) << setup.output;
  std::vector<std::string> ids;
  for (std::size_t at = setup.output.find("\n= "); at != std::string::npos; at = setup.output.find("\n= ", at + 1)) {
    const std::size_t end = setup.output.find('\n', at + 3);
    ids.push_back(setup.output.substr(at + 3, end - at - 3));
  }
  ASSERT_EQ(ids.size(), 2u) << setup.output;
  win::Settings settings(folder.Path() / "profile");
  settings.SaveSetting("Quorvel", "Startup", "RootFolder", ids[0]);
  settings.SaveSetting("Quorvel", "Startup", "InfoStore", ids[1]);
  settings.SaveSetting("Quorvel", "Startup", "CDOInfoStore", ids[1]);

  auto r = Run(
      "eval TypeName(Application.ClientObject)\n"
      "eval Application.ClientObject.SortDelimitedString(\"pear;Apple;fig\")\n"
      "eval Application.ClientObject.GetParameter(\"No Such Parameter\", \"the default\")\n"
      "eval Application.ClientObject.JoinArray(Application.ClientObject.SplitString(\"a-b-c\", \"-\"), \"+\")\n"
      "quit\n",
      true);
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

TEST_F(Program, APipedSessionReportsErrorsOnStandardErrorAndFailsWhenACommandFailed) {
  auto bad = Piped("echo before\nopen 9\necho after\n");
  EXPECT_EQ(bad.status, 1) << bad.output << bad.errors;
  EXPECT_TRUE(Has(bad.errors, "error: there is no item 9; the folder has 0 items\n")) << bad.errors;
  EXPECT_FALSE(Has(bad.output, "error")) << bad.output;
  EXPECT_TRUE(Has(bad.output, "> before\n")) << bad.output;
  EXPECT_TRUE(Has(bad.output, "> after\n")) << "the session goes on after the error:\n" << bad.output;

  auto good = Piped("echo fine\n");
  EXPECT_EQ(good.status, 0) << good.output << good.errors;
  EXPECT_EQ(good.errors, "");
}

TEST_F(Program, HugeNumbersAreRefusedAndTheSessionGoesOn) {
  auto r = Piped("activate 1e300\nopen 1e300\nselect 1 1e300\nactivate -1e300\nopen 1e-300\necho alive\n");
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_TRUE(Has(r.errors, "error: there is no window 1e300; the session has 1 window\n")) << r.errors;
  EXPECT_TRUE(Has(r.errors, "error: there is no item 1e300; the folder has 0 items\n")) << r.errors;
  EXPECT_TRUE(Has(r.errors, "error: there is no item 1; the folder has 0 items\n")) << r.errors;
  EXPECT_TRUE(Has(r.errors, "error: \"-1e300\" is not a window number (a whole number from 1 up)\n")) << r.errors;
  EXPECT_TRUE(Has(r.errors, "error: \"1e-300\" is not an item number (a whole number from 1 up)\n")) << r.errors;
  EXPECT_TRUE(Has(r.output, "> alive\n")) << r.output;
}

TEST_F(Program, WithoutAHomeTheProfileMustBeNamed) {
  auto r = Shell("echo quit | env -u HOME -u XDG_DATA_HOME \"$QUORVEL\"", true);
  EXPECT_EQ(r.status, 2) << r.output << r.errors;
  EXPECT_TRUE(Has(r.errors, "HOME is not set")) << r.errors;
  EXPECT_TRUE(Has(r.errors, "--profile DIR")) << r.errors;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".local")) << "nothing is made in the current folder";

  ProgramKeepProductOff(folder.Path() / "profile");
  auto named = Shell("echo quit | env -u HOME -u XDG_DATA_HOME \"$QUORVEL\" --profile " + Profile(), true);
  EXPECT_EQ(named.status, 0) << named.output << named.errors;
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "profile" / "mailbox.qvstore"));
}

// With a display, a person's start (no commands piped in) hands the session
// to the window program beside the program, with the same options; without
// one there, the session runs in the terminal and says why.
TEST_F(Program, WithADisplayAPersonsStartOpensTheWindowProgramBesideIt) {
  const std::string program = ProgramPath();
  ASSERT_FALSE(program.empty());
  const auto bin = folder.Path() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(program, bin / "quorvel");
  ProgramKeepProductOff(folder.Path() / "profile");
  const std::string start = HomeIsTheTests() + "QT_QPA_PLATFORM=offscreen " + Quoted((bin / "quorvel").string()) +
                            " --profile " + Profile();

  auto alone = Shell(start + " </dev/null", true);
  EXPECT_EQ(alone.status, 0) << alone.output << alone.errors;
  EXPECT_TRUE(Has(alone.errors, "quorvel-gui is not installed beside quorvel; the session runs here")) << alone.errors;
  EXPECT_TRUE(Has(alone.output, "quorvel: session on ")) << alone.output;

  // A window program that only tells how it was started.
  std::ofstream(bin / "quorvel-gui") << "#!/bin/sh\necho \"window program: $*\"\n";
  std::filesystem::permissions(bin / "quorvel-gui", std::filesystem::perms::owner_all);
  auto windows = Shell(start + " </dev/null", true);
  EXPECT_EQ(windows.status, 0) << windows.errors;
  EXPECT_EQ(windows.output, "window program: --profile " + (folder.Path() / "profile").string() + "\n");

  // Commands piped in, --console and --script stay in the terminal.
  for (const std::string& line : {"echo quit | " + start, start + " --console </dev/null"}) {
    auto terminal = Shell(line, true);
    EXPECT_EQ(terminal.status, 0) << line << terminal.errors;
    EXPECT_TRUE(Has(terminal.output, "quorvel: session on ")) << line << terminal.output;
    EXPECT_FALSE(Has(terminal.output, "window program")) << line << terminal.output;
  }
}

// A session at a terminal: the program in a pseudo-terminal of its own,
// typed at line by line once it asks.
class AtATerminal : public Program {
 protected:
  void SetUp() override { Start(); }
  void Start() {
    screen_.clear();
    seen_ = 0;
    std::string program = ProgramPath();
    ASSERT_FALSE(program.empty());
    std::string home = folder.String(), profile = (folder.Path() / "profile").string();
    ProgramKeepProductOff(profile);
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    ASSERT_GE(pid_, 0) << "forkpty";
    if (pid_ == 0) {
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("XDG_DATA_HOME", home.c_str(), 1);
      ::unsetenv("XDG_STATE_HOME");
      ::setenv("TERM", "xterm", 1);
      // A terminal session, where a display would otherwise open the windows.
      ::execl(program.c_str(), program.c_str(), "--console", "--profile", profile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::close(master_);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  // Reads until the screen shows `text` (after what was read before); false
  // when the program ends or stays silent first. The limit only stops a
  // hung test; it measures nothing.
  bool WaitFor(const std::string& text) {
    while (screen_.find(text, seen_) == std::string::npos) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0) return false;
      char buffer[4096];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen_.append(buffer, static_cast<std::size_t>(n));
    }
    seen_ = screen_.find(text, seen_) + text.size();
    return true;
  }
  // Types once the line editor has the terminal: keys that arrive while the
  // terminal is still in line mode are echoed by the kernel as "^[[A" before
  // the editor reads them. A master's terminal settings are its slave's.
  void Type(const std::string& keys) {
    ASSERT_TRUE(WaitForKeyByKeyInput()) << "the program never took the terminal:\n" << screen_;
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  bool WaitForKeyByKeyInput() {
    for (int waited = 0; waited < 60000; ++waited) {
      termios mode{};
      if (::tcgetattr(master_, &mode) != 0) return false;
      if ((mode.c_lflag & ICANON) == 0) return true;
      ::usleep(1000);
    }
    return false;
  }
  // Waits for the program to end: its side of the terminal closes first.
  int ExitStatus() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) screen_.append(buffer, static_cast<std::size_t>(n));
    ::close(master_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

TEST_F(AtATerminal, TheUpArrowRecallsTheLastCommand) {
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("echo first one\r");
  ASSERT_TRUE(WaitFor("\nfirst one\r\n")) << screen_;
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  // Up recalls the line, Left moves back over "one", a word goes in.
  Type("\x1b[A\x1b[D\x1b[D\x1b[Dagain \r");
  ASSERT_TRUE(WaitFor("\nfirst again one\r\n")) << screen_;
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("quit\r");
  EXPECT_EQ(ExitStatus(), 0) << screen_;
  EXPECT_EQ(screen_.find("^["), std::string::npos) << "no escape reached a command:\n" << screen_;
  EXPECT_EQ(screen_.find("error"), std::string::npos) << screen_;
}

TEST_F(AtATerminal, TheHistoryIsKeptForTheNextSession) {
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("echo from before\r");
  ASSERT_TRUE(WaitFor("\nfrom before\r\n")) << screen_;
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("quit\r");
  ASSERT_EQ(ExitStatus(), 0) << screen_;
  auto file = folder.Path() / ".local" / "state" / "quorvel" / "history";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "only the user reads what was typed";

  Start();
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  // Up twice: past the last session's quit to its echo.
  Type("\x1b[A\x1b[A\r");
  ASSERT_TRUE(WaitFor("\nfrom before\r\n")) << screen_;
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("quit\r");
  EXPECT_EQ(ExitStatus(), 0) << screen_;
}

TEST_F(AtATerminal, ControlDOnAnEmptyLineEndsTheSession) {
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("\x04");
  EXPECT_EQ(ExitStatus(), 0) << screen_;
  // The editor shows the key as ^D after the prompt; the line is ended.
  ASSERT_GE(screen_.size(), 6u) << screen_;
  EXPECT_EQ(screen_.substr(screen_.size() - 6), "> ^D\r\n") << screen_;
}

TEST_F(AtATerminal, BoxesReadTheirAnswerThroughTheEditorToo) {
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("folder Contacts\r");
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("new\r");
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("set FullName Typed\r");
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("quit\r");
  ASSERT_TRUE(WaitFor("Do you want to save changes?")) << screen_;
  ASSERT_TRUE(WaitFor("? ")) << screen_;
  Type("Cancel\r");
  ASSERT_TRUE(WaitFor("the session goes on")) << screen_;
  ASSERT_TRUE(WaitFor("> ")) << screen_;
  Type("quit\r");
  ASSERT_TRUE(WaitFor("? ")) << screen_;
  Type("2\r");
  EXPECT_EQ(ExitStatus(), 0) << screen_;
}

TEST_F(Program, InputThatIsNoTerminalIsNotEdited) {
  // The bytes of an arrow key stay in the command.
  auto r = Piped("echo a\x1b[Ab\n");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(Has(r.output, "> a\x1b[Ab\n")) << r.output;
}

// A profile whose mailbox was damaged after the last session (a table
// dropped, a page overwritten, the Inbox gone) stops the program with a
// message that names the store and what is wrong, never with a crash.
TEST_F(Program, ADamagedMailboxEndsTheStartWithAClearError) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
    const char* says;
  };
  auto dropTable = [](const std::string& path) {
    sql::Db db(path, sql::Db::Mode::ReadWrite, {});
    db.Exec("DROP TABLE objects");
  };
  auto overwritePage = [](const std::string& path) {
    std::int64_t offset = 0;
    {
      sql::Db db(path, sql::Db::Mode::ReadWrite, {});
      sql::Stmt size(db, "PRAGMA page_size");
      ASSERT_TRUE(size.Step());
      sql::Stmt root(db, "SELECT rootpage FROM sqlite_master WHERE name='objects'");
      ASSERT_TRUE(root.Step());
      offset = (root.Int(0) - 1) * size.Int(0);
    }
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f << std::string(4096, '\xA5');
  };
  auto dropInbox = [](const std::string& path) {
    mapi::StorePtr s = mapi::Store::Open(path);
    s->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Delete();
  };
  const Case cases[] = {
      {"a table dropped", dropTable, "is damaged"},
      {"a page overwritten", overwritePage, "is damaged"},
      {"the Inbox deleted", dropInbox, "no default folder"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder.Path() / "profile");
    (void)mapi::Profile::OpenDirectory((folder.Path() / "profile").string());
    c.damage((folder.Path() / "profile" / "mailbox.qvstore").string());
    auto r = Run("eval 6 * 7\nquit\n");
    EXPECT_EQ(r.status, 2) << c.name << ":\n" << r.output;
    EXPECT_TRUE(Has(r.output, "quorvel: cannot open the profile ")) << c.name << ":\n" << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << c.name << ":\n" << r.output;
    EXPECT_FALSE(Has(r.output, "= 42")) << c.name << ":\n" << r.output;
  }
}

}  // namespace
}  // namespace qv::host
