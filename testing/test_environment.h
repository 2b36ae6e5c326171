#pragma once
// Everything a headless test of the product needs around it, fresh for each
// test and installed as the current services for its lifetime:
//   - a temporary root folder with "program" (the program folder),
//     "settings" (the settings store), "temp" and "windows" (special folders);
//   - an event loop on a virtual clock (2024-03-15 09:00) that drives Now,
//     and with it a desktop of its own: an empty window list, clipboard,
//     keyboard, printers, process table and shell recorder; the user name
//     "testuser";
//   - the scripted user as the presenter.
// Everything is put back, and the folder removed, when it goes away.
//
//   class MyTest : public qv::testing::EnvironmentTest {};
//   TEST_F(MyTest, X) { env.User().ExpectBox("*").Answer(1); ... }
#include <filesystem>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/settings.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace qv::testing {

class TestEnvironment {
 public:
  TestEnvironment();
  ~TestEnvironment();
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  const std::filesystem::path& Root() const { return root_.Path(); }
  std::filesystem::path ProgramFolder() const { return Root() / "program"; }
  std::filesystem::path SettingsFolder() const { return Root() / "settings"; }
  std::filesystem::path TempDir() const { return Root() / "temp"; }
  TempFolder& Folder() { return root_; }
  // Writes a file into the program folder; returns its path.
  std::filesystem::path WriteProgramFile(std::string_view name, std::string_view bytes);

  win::EventLoop& Loop() { return *loop_; }
  win::VirtualClock& Clock() { return *loop_->Virtual(); }
  win::Settings& Settings() { return *settings_; }
  ScriptedUser& User() { return *user_; }
  win::Desktop& Desktop() { return loop_->GetDesktop(); }
  win::WindowRegistry& Windows() { return Desktop().Windows(); }
  win::Clipboard& Clipboard() { return Desktop().GetClipboard(); }
  win::Keyboard& Keyboard() { return Desktop().GetKeyboard(); }
  win::Printers& Printers() { return Desktop().GetPrinters(); }
  win::Processes& Processes() { return Desktop().GetProcesses(); }
  win::Shell& Shell() { return Desktop().GetShell(); }
  win::Environment& Machine() { return Desktop().Machine(); }

 private:
  TempFolder root_;
  std::unique_ptr<win::EventLoop> loop_;
  std::unique_ptr<win::Settings> settings_;
  std::unique_ptr<win::ScopedCurrent<win::EventLoop>> installLoop_;
  std::unique_ptr<win::ScopedCurrent<win::Settings>> installSettings_;
  // Last, so it goes first and reports unmet expectations while all else stands.
  std::unique_ptr<ScriptedUser> user_;
};

// A fixture that gives every test its own environment as `env`.
class EnvironmentTest : public ::testing::Test {
 protected:
  TestEnvironment env;
};

}  // namespace qv::testing
