// The registry's keys as the key functions open them (the rights asked for
// against the machine's hive), starting a program as VB's Shell does, and
// the shell's look-up of a bare file name in the request's working folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/processes.h"
#include "platform/windows/program_start.h"
#include "platform/windows/registry_keys.h"
#include "platform/windows/settings.h"
#include "platform/windows/shell.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

class RegistryKeysTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  Settings settings{dir.Path() / "settings"};
  ScopedCurrent<Settings> installSettings{settings};
  EventLoop loop;
  ScopedCurrent<EventLoop> installLoop{loop};

  void SetUp() override {
    settings.CreateKey(Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool");
    settings.SetValue(Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", "PATH", RegValue::Text("C:\\tool.exe"));
    settings.CreateKey(Hive::CurrentUser, "Software\\Vendor");
  }
};

// Who may open what: a user reads the machine's keys but opens them for
// writing only as an administrator; the user's own keys open either way.
TEST_F(RegistryKeysTest, TheMachinesKeysOpenForWritingOnlyToAnAdministrator) {
  struct Case {
    const char* name;
    Hive hive;
    const char* path;
    std::uint32_t access;
    bool administrator;
    std::int32_t result;
  };
  const Case cases[] = {
      {"machine, read", Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", key_access::kRead, false, key_result::kSuccess},
      {"machine, query only", Hive::LocalMachine, "software\\vendor\\tool", key_access::kQueryValue, false,
       key_result::kSuccess},
      {"machine, all access", Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", key_access::kAllAccess, false,
       key_result::kAccessDenied},
      {"machine, 0x2003F", Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", 0x2003F, false, key_result::kAccessDenied},
      {"machine, set value", Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", key_access::kSetValue, false,
       key_result::kAccessDenied},
      {"machine, all access as administrator", Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", key_access::kAllAccess,
       true, key_result::kSuccess},
      {"machine, missing key", Hive::LocalMachine, "SOFTWARE\\Vendor\\Other", key_access::kRead, false,
       key_result::kFileNotFound},
      {"user, all access", Hive::CurrentUser, "Software\\Vendor", key_access::kAllAccess, false, key_result::kSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentEnvironment().SetUserIsAdministrator(c.administrator);
    RegistryKey key;
    EXPECT_EQ(OpenRegistryKey(c.hive, c.path, c.access, key), c.result);
    EXPECT_EQ(key.IsOpen(), c.result == key_result::kSuccess);
  }
  CurrentEnvironment().SetUserIsAdministrator(false);
}

// An open key reads and writes only with the rights it was opened with.
TEST_F(RegistryKeysTest, AKeyReadsAndWritesOnlyWithTheRightsItWasOpenedWith) {
  RegistryKey reader;
  ASSERT_EQ(OpenRegistryKey(Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", key_access::kRead, reader),
            key_result::kSuccess);
  RegValue value;
  EXPECT_EQ(reader.QueryValue("path", value), key_result::kSuccess);
  EXPECT_EQ(value.data, "C:\\tool.exe");
  EXPECT_EQ(reader.QueryValue("Missing", value), key_result::kFileNotFound);
  EXPECT_EQ(value.data, "C:\\tool.exe") << "a failed read leaves the value as it was";
  EXPECT_EQ(reader.SetValue("PATH", RegValue::Text("other")), key_result::kAccessDenied);
  EXPECT_EQ(settings.GetValue(Hive::LocalMachine, "SOFTWARE\\Vendor\\Tool", "PATH")->data, "C:\\tool.exe");

  RegistryKey writer;
  ASSERT_EQ(OpenRegistryKey(Hive::CurrentUser, "Software\\Vendor", key_access::kSetValue, writer),
            key_result::kSuccess);
  EXPECT_EQ(writer.SetValue("Name", RegValue::Text("x")), key_result::kSuccess);
  EXPECT_EQ(writer.QueryValue("Name", value), key_result::kAccessDenied) << "opened without the right to query";
  EXPECT_EQ(settings.GetValue(Hive::CurrentUser, "Software\\Vendor", "Name")->data, "x");
}

// VB's Shell: an existing program is entered in the process table (nothing
// runs); a missing one raises 53; arguments after the path are not part of
// the program's name.
TEST_F(RegistryKeysTest, StartingAProgramEntersItInTheProcessTableOrRaises53) {
  const std::string program = dir.Write("Tools/My Tool.exe", "MZ");
  const std::int32_t id = StartProgram(program, kShellNormalFocus);
  auto started = CurrentProcesses().Find(id);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->path, program);
  EXPECT_EQ(started->name, "My Tool.exe");

  const std::int32_t quoted = StartProgram("\"" + program + "\" /report", kShellNormalFocus);
  EXPECT_EQ(CurrentProcesses().Find(quoted)->path, program);
  const std::int32_t bare = StartProgram(program + " /report", kShellNormalFocus);
  EXPECT_EQ(CurrentProcesses().Find(bare)->path, program);

  const auto processes = CurrentProcesses().List().size();
  struct Case {
    std::string pathName;
    std::int32_t style;
    std::int32_t number;
  };
  const Case failing[] = {
      {dir / "Tools/missing.exe", kShellNormalFocus, err::FileNotFound},
      {"", kShellNormalFocus, err::InvalidCall},
      {program, 7, err::InvalidCall},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.pathName);
    try {
      StartProgram(c.pathName, c.style);
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
    }
  }
  EXPECT_EQ(CurrentProcesses().List().size(), processes) << "a failed start enters nothing";
}

// A bare file name is looked for in the request's working folder, as
// ShellExecute looks for it; a missing one still answers 2.
TEST_F(RegistryKeysTest, TheShellLooksForABareFileNameInTheWorkingFolder) {
  const std::string page = dir.Write("program/Guide.html", "<html></html>");
  Shell shell;
  std::vector<std::string> handled;
  shell.SetHandler([&](const ShellRequest& r) { handled.push_back(r.file); });
  EXPECT_EQ(shell.Execute("Open", "Guide.html", "", dir / "program", 1), Shell::kSuccess);
  EXPECT_EQ(shell.Execute("Open", "Guide.chm", "", dir / "program", 1), Shell::kFileNotFound);
  EXPECT_EQ(shell.Execute("Open", "Guide.html", "", "", 1), Shell::kFileNotFound) << "no working folder";
  EXPECT_EQ(handled, std::vector<std::string>{page});
  ASSERT_EQ(shell.Requests().size(), 3u);
  EXPECT_EQ(shell.Requests()[0].file, page);
  EXPECT_EQ(shell.Requests()[1].file, "Guide.chm");
}

}  // namespace
}  // namespace qv::win
