#pragma once
// The settings store that stands in for the registry: one file per user,
// holding registry keys and values (see registry_file.h for its form).
//
// VB's GetSetting/SaveSetting keep their values where VB keeps them, under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>,
// so the application/section/key structure and the mail client's own keys
// (…\Outlook\Contact "NameParserStyle") live side by side in the same file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/windows/registry.h"
#include "platform/windows/service.h"

namespace qv::win {

constexpr std::string_view kVbSettingsKey = "Software\\VB and VBA Program Settings";

class Settings {
 public:
  static constexpr const char* kFileName = "settings.ini";

  // The per-user store: $XDG_CONFIG_HOME/quorvel, else ~/.config/quorvel.
  Settings();
  // A store in the given directory (tests use a temporary one).
  explicit Settings(std::filesystem::path directory);

  static std::filesystem::path DefaultDirectory();
  const std::filesystem::path& Directory() const { return directory_; }
  std::filesystem::path FilePath() const { return directory_ / kFileName; }

  // ----- VB's settings functions -----
  // The value, or `defaultValue` when the application, section or key is missing.
  std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view defaultValue = {}) const;
  // Creates the application and section as needed. Empty names raise 5; a
  // store that cannot be written raises 70 and keeps its previous contents.
  void SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);
  // Removes a whole application, a section, or one key. Raises 5 when the
  // named application, section or key does not exist.
  void DeleteSetting(std::string_view app, std::optional<std::string_view> section = std::nullopt,
                     std::optional<std::string_view> key = std::nullopt);
  // The section's keys and values in the order written; nullopt when the
  // section does not exist (GetAllSettings returns Empty then).
  std::optional<std::vector<std::pair<std::string, std::string>>> GetAllSettings(std::string_view app,
                                                                               std::string_view section) const;

  // ----- the registry view -----
  bool KeyExists(Hive hive, std::string_view path) const;
  void CreateKey(Hive hive, std::string_view path);
  bool DeleteKey(Hive hive, std::string_view path);
  std::optional<RegValue> GetValue(Hive hive, std::string_view path, std::string_view name) const;
  // False when the key does not exist; keys are never created by a write.
  bool SetValue(Hive hive, std::string_view path, std::string_view name, const RegValue& value);
  bool DeleteValue(Hive hive, std::string_view path, std::string_view name);
  std::vector<std::string> SubKeys(Hive hive, std::string_view path) const;
  std::vector<std::pair<std::string, RegValue>> Values(Hive hive, std::string_view path) const;

  // Reads the file again (changes made by another program become visible).
  void Reload();
  // Reads the file now. A missing file is an empty store; one that is there
  // but cannot be read (refused by the system, no regular file, larger than
  // kMaxFileBytes) raises 70 with the reason and is never written over:
  // every call that needs the settings raises the same until it can be
  // read. Writes go to a temporary file beside it, synced, then renamed
  // over it.
  void Load();
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

 private:
  void EnsureLoaded() const;
  // Applies `change` to a copy of the tree, writes the copy out atomically and
  // only then adopts it; returns what `change` returned.
  template <class F>
  auto Change(F&& change);
  void WriteOut(const RegistryTree& tree) const;

  std::filesystem::path directory_;
  mutable RegistryTree tree_;
  mutable bool loaded_ = false;
};

inline Settings& CurrentSettings() { return Current<Settings>::Get(); }

}  // namespace qv::win
