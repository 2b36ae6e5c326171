// The about window and the exit window on the headless presenter: the about
// window's load (its version line one translated text), each way of System
// Info over the machine's registry entries - read by a user who is no
// administrator - and which clicks close it; the exit window's load, its
// modeless showing and its unload.
#include "addin/dialogs/frm_about.h"
#include "addin/dialogs/frm_exit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/forms/headless_presenter.h"
#include "platform/windows/registry_keys.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

class AboutWindowTest : public testing::EnvironmentTest {
 protected:
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  runtime::test::FakeTranslator translator;
  runtime::test::RecordingBoxes boxes;
  runtime::SessionState state;
  std::vector<std::string> asked;
  AboutWindow about{{translator, boxes, state}};

  void SetUp() override {
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    state.VersionText = "1.02.0003";
    translator.translate = [this](const std::string& text) {
      asked.push_back(text);
      return "<" + text + ">";
    };
  }

  // A registry value of the machine's hive, as the program's setup writes it.
  void MachineValue(const char* key, const char* name, const std::string& text) {
    env.Settings().CreateKey(win::Hive::LocalMachine, key);
    env.Settings().SetValue(win::Hive::LocalMachine, key, name, win::RegValue::Text(text));
  }
};

TEST_F(AboutWindowTest, TheLoadTranslatesTheCaptionsAndTheVersionLineAsOneText) {
  presenter.OnForm("frmAboutQuorvel").Click("cmdOK");
  about.Show();
  presenter.Verify();
  auto form = about.Current();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(form->Caption(), "<About Quorvel>");
  // One entry of the translation table serves every version.
  EXPECT_EQ(form->txtDetails()->Text(), "<Version {1.02.0003}>");
  EXPECT_EQ(form->cmdSysInfo()->Caption(), "<System Info>");
  EXPECT_EQ(form->cmdOK()->Caption(), "<OK>");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "Version {1.02.0003}"), 2) << "once for each load";
  EXPECT_FALSE(form->ControlBox());
}

// System Info: the program the machine names, else MSINFO32.EXE in the
// folder it names, else the message. The user is no administrator: the
// machine's keys are read, never opened for writing.
TEST_F(AboutWindowTest, SystemInfoStartsWhatTheMachineNamesOrSaysItIsUnavailable) {
  const std::string toolsFolder = (env.Root() / "msinfo").string();
  const std::string namedProgram = env.Folder().Write("tools/msinfo-named.exe", "MZ").string();
  struct Case {
    const char* name;
    std::string path;          // the PATH value ("" for none)
    std::string location;      // the Shared Tools Location value ("" for none)
    bool programInLocation;    // MSINFO32.EXE there
    bool administrator;
    std::string started;       // the program entered in the process table ("" for none)
  };
  const std::string inLocation = toolsFolder + "/MSINFO32.EXE";
  const std::vector<Case> cases = {
      {"the PATH entry", namedProgram, "", false, false, namedProgram},
      {"the PATH entry, as an administrator", namedProgram, "", false, true, namedProgram},
      {"only the location, its program there", "", toolsFolder, true, false, inLocation},
      {"the PATH entry before the location", namedProgram, toolsFolder, true, false, namedProgram},
      {"the PATH entry to a missing program", toolsFolder + "/gone.exe", toolsFolder, true, false, ""},
      {"only the location, no program there", "", toolsFolder, false, false, ""},
      {"no entry", "", "", false, false, ""},
      {"a PATH longer than the buffer", std::string(1100, 'x'), "", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Settings().DeleteKey(win::Hive::LocalMachine, kSysInfoPathKey);
    env.Settings().DeleteKey(win::Hive::LocalMachine, kSysInfoLocationKey);
    std::filesystem::remove_all(toolsFolder);
    if (!c.path.empty()) MachineValue(kSysInfoPathKey, kSysInfoPathValue, c.path);
    if (!c.location.empty()) MachineValue(kSysInfoLocationKey, kSysInfoLocationValue, c.location);
    if (c.programInLocation) env.Folder().Write("msinfo/MSINFO32.EXE", "MZ");
    env.Machine().SetUserIsAdministrator(c.administrator);
    boxes.prompts.clear();
    const auto before = env.Processes().List().size();

    presenter.OnForm("frmAboutQuorvel").Click("cmdSysInfo").Click("cmdOK");
    about.Show();
    presenter.Verify();

    const auto processes = env.Processes().List();
    if (c.started.empty()) {
      EXPECT_EQ(processes.size(), before);
      EXPECT_EQ(boxes.prompts, std::vector<std::string>{kSysInfoUnavailable});
    } else {
      ASSERT_EQ(processes.size(), before + 1);
      EXPECT_EQ(processes.back().path, c.started);
      EXPECT_TRUE(boxes.prompts.empty());
    }
  }
  env.Machine().SetUserIsAdministrator(false);
}

TEST_F(AboutWindowTest, GetKeyValueReadsTextsAndNumbersAndOpensForReadingOnly) {
  env.Settings().CreateKey(win::Hive::LocalMachine, "SOFTWARE\\Vendor");
  env.Settings().SetValue(win::Hive::LocalMachine, "SOFTWARE\\Vendor", "Text", win::RegValue::Text(std::string("abc\0", 4)));
  env.Settings().SetValue(win::Hive::LocalMachine, "SOFTWARE\\Vendor", "Number", win::RegValue::Dword(4096));
  struct Case {
    const char* key;
    const char* value;
    bool read;
    const char* text;
  };
  const Case cases[] = {
      {"SOFTWARE\\Vendor", "Text", true, "abc"},
      {"SOFTWARE\\Vendor", "Number", true, "4096"},
      {"SOFTWARE\\Vendor", "Missing", false, ""},
      {"SOFTWARE\\Nobody", "Text", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = "left over";
    EXPECT_EQ(GetKeyValue(win::Hive::LocalMachine, c.key, c.value, text), c.read);
    EXPECT_EQ(text, c.text);
  }
  // What the window asks for is what an ordinary user is granted.
  win::RegistryKey key;
  EXPECT_EQ(win::OpenRegistryKey(win::Hive::LocalMachine, "SOFTWARE\\Vendor", win::key_access::kAllAccess, key),
            win::key_result::kAccessDenied);
}

// OK and the window's own background close it; the picture, the version
// line and System Info do not.
TEST_F(AboutWindowTest, OnlyOkAndTheBackgroundCloseTheWindow) {
  struct Case {
    const char* name;
    std::function<void(forms::HeadlessFormPresenter::FormScript&)> click;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"OK", [](auto& s) { s.Click("cmdOK"); }, true},
      {"Esc", [](auto& s) { s.Key("", "Esc"); }, true},
      {"the background", [](auto& s) { s.Do([](forms::WindowForm& f) { f.Events().Raise("Click"); }); }, true},
      {"the picture", [](auto& s) { s.Do([](forms::WindowForm& f) { f.Ctl("Image1")->UserClick(); }); }, false},
      {"the version line", [](auto& s) { s.Click("txtDetails"); }, false},
      {"System Info", [](auto& s) { s.Click("cmdSysInfo"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool loaded = false;
    auto script = presenter.OnForm("frmAboutQuorvel");
    c.click(script);
    if (c.closes) {
      // The window is gone: nothing is left to read it.
      about.Show();
      presenter.Verify();
      EXPECT_FALSE(about.Current()->Loaded());
      continue;
    }
    script.Do([&](forms::WindowForm& f) { loaded = f.Loaded(); }).Click("cmdOK");
    about.Show();
    presenter.Verify();
    EXPECT_TRUE(loaded);
  }
}

TEST_F(AboutWindowTest, TheExitWindowShowsModelessUntilItIsUnloaded) {
  ExitWindow exit{translator};
  EXPECT_EQ(exit.Current(), nullptr);
  exit.Unload();  // nothing shown: nothing to do
  exit.Show();
  auto form = exit.Current();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->ShownModal());
  EXPECT_EQ(form->Caption(), "<Quorvel>");
  EXPECT_EQ(form->lblStatus()->Caption(), "<Please wait while Quorvel exits.>");
  EXPECT_FALSE(form->ControlBox());
  exit.Unload();
  EXPECT_EQ(exit.Current(), nullptr);
  EXPECT_FALSE(form->Loaded());
}

}  // namespace
}  // namespace qv::dialogs
