#include "testing/test_environment.h"

#include "platform/windows/progids.h"

namespace qv::testing {

TestEnvironment::TestEnvironment() : root_("env") {
  root_.Sub("program");
  root_.Sub("settings");
  root_.Sub("temp");
  root_.Sub("windows/system");
  loop_ = win::EventLoop::WithVirtualClock();
  Machine().SetProgramFolder(ProgramFolder());
  Machine().SetUserName("testuser");
  Machine().SetSpecialFolder(win::SpecialFolder::Windows, Root() / "windows");
  Machine().SetSpecialFolder(win::SpecialFolder::System, Root() / "windows" / "system");
  Machine().SetSpecialFolder(win::SpecialFolder::Temporary, TempDir());
  settings_ = std::make_unique<win::Settings>(SettingsFolder());
  installLoop_ = std::make_unique<win::ScopedCurrent<win::EventLoop>>(*loop_);
  installSettings_ = std::make_unique<win::ScopedCurrent<win::Settings>>(*settings_);
  win::RegisterProgIds();
  user_ = std::make_unique<ScriptedUser>();
}

TestEnvironment::~TestEnvironment() {
  // The user reports its unmet expectations while the loop still stands.
  user_.reset();
  installSettings_.reset();
  installLoop_.reset();
}

std::filesystem::path TestEnvironment::WriteProgramFile(std::string_view name, std::string_view bytes) {
  return root_.Write("program/" + std::string(name), bytes);
}

}  // namespace qv::testing
