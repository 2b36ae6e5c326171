#include "platform/windows/help_and_modules.h"

#include <algorithm>
#include <filesystem>

#include "platform/windows/desktop.h"
#include "platform/windows/environment.h"

namespace qv::win {

namespace {

constexpr std::int32_t kHelpQuit = 2;
constexpr std::int32_t kHelpFileMissing = 2;

std::filesystem::path ModulePath(const std::string& name) {
  std::filesystem::path path(name);
  if (path.is_relative()) path = ProgramFolder() / path;
  return path;
}

bool ModuleFileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::int32_t HelpService::WinHelp(std::int32_t window, const std::string& file, std::int32_t command,
                                  std::int32_t data) {
  requests_.push_back(HelpRequest{window, file, command, data});
  if (command == kHelpQuit || (!file.empty() && ModuleFileExists(ModulePath(file)))) {
    lastError_ = 0;
    return 1;
  }
  lastError_ = kHelpFileMissing;
  return 0;
}

std::int32_t Modules::LoadLibrary(const std::string& name) {
  if (name.empty()) return 0;
  const std::filesystem::path path = ModulePath(name);
  if (!ModuleFileExists(path)) return 0;
  const std::string key = path.lexically_normal().string();
  for (auto& m : loaded_) {
    if (m.path == key) {
      ++m.references;
      return m.handle;
    }
  }
  const std::int32_t handle = next_;
  next_ += 0x10000;
  loaded_.push_back(Module{handle, key, 1});
  return handle;
}

bool Modules::FreeLibrary(std::int32_t handle) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [handle](const Module& m) { return m.handle == handle; });
  if (it == loaded_.end()) return false;
  if (--it->references == 0) loaded_.erase(it);
  return true;
}

std::string SystemMessage(std::int32_t code) {
  switch (code) {
    case 0: return "The operation completed successfully.\r\n";
    case 2: return "The system cannot find the file specified.\r\n";
    case 3: return "The system cannot find the path specified.\r\n";
    case 5: return "Access is denied.\r\n";
    case 87: return "The parameter is incorrect.\r\n";
    default: return "";
  }
}

HelpService& CurrentHelp() { return CurrentDesktop().GetHelp(); }
Modules& CurrentModules() { return CurrentDesktop().GetModules(); }

}  // namespace qv::win
