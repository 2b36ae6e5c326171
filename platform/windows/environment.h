#pragma once
// Facts of the session's machine that the product asks for: its program
// folder (where the logs, language tables, scripts and views live), the
// user's logon name, and the special folders. Each is set at start-up (or by
// a test, on the desktop of the loop it installs) and has a default.
#include <cstdint>
#include <filesystem>
#include <string>


namespace qv::win {

enum class SpecialFolder { Windows = 0, System = 1, Temporary = 2 };

class Environment {
 public:
  // The program folder; the current directory until set.
  std::filesystem::path ProgramFolder() const;
  void SetProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }

  // The logon name: the one set, else $USER, else the account's name.
  std::string UserName() const;
  void SetUserName(std::string name) { userName_ = std::move(name); }  // "" goes back to the system's

  // Windows: the data folder ($XDG_DATA_HOME/quorvel, else
  // ~/.local/share/quorvel); System: its "system" subfolder; Temporary:
  // $TMPDIR, else /tmp. Nothing is created by asking.
  std::filesystem::path GetSpecialFolder(SpecialFolder which) const;
  void SetSpecialFolder(SpecialFolder which, std::filesystem::path folder) {  // empty: the default
    special_[static_cast<int>(which)] = std::move(folder);
  }

  // The platform identifier GetVersionEx reports: 2 (the NT family) unless
  // a test says otherwise (1 is the Windows 95/98 family).
  std::int32_t PlatformId() const { return platformId_; }
  void SetPlatformId(std::int32_t id) { platformId_ = id; }

  // Whether the user runs as an administrator: only an administrator may
  // open the machine's registry keys for writing (registry_keys.h). False,
  // as for an ordinary user, unless a test says otherwise.
  bool UserIsAdministrator() const { return administrator_; }
  void SetUserIsAdministrator(bool administrator) { administrator_ = administrator; }

 private:
  std::filesystem::path programFolder_;
  std::string userName_;
  std::filesystem::path special_[3];
  std::int32_t platformId_ = 2;
  bool administrator_ = false;
};

// The current desktop's (desktop.h).
Environment& CurrentEnvironment();

// Shorthands on the current environment.
inline std::filesystem::path ProgramFolder() { return CurrentEnvironment().ProgramFolder(); }
inline void SetProgramFolder(std::filesystem::path folder) { CurrentEnvironment().SetProgramFolder(std::move(folder)); }
inline std::string UserName() { return CurrentEnvironment().UserName(); }
inline std::filesystem::path GetSpecialFolder(SpecialFolder which) {
  return CurrentEnvironment().GetSpecialFolder(which);
}

}  // namespace qv::win
