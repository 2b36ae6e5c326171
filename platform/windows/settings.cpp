#include "platform/windows/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/windows/file_replace.h"
#include "platform/windows/regular_file.h"
#include "platform/windows/registry_file.h"

namespace qv::win {

namespace fs = std::filesystem;

namespace {

std::string SectionPath(std::string_view app, std::string_view section) {
  std::string path(kVbSettingsKey);
  path += "\\";
  path += app;
  if (!section.empty()) {
    path += "\\";
    path += section;
  }
  return path;
}

void RequireName(std::string_view name, const char* what) {
  if (name.empty()) Raise(err::InvalidCall, "Settings", std::string("Empty ") + what + " name");
}

}  // namespace

Settings::Settings() : directory_(DefaultDirectory()) {}

Settings::Settings(fs::path directory) : directory_(std::move(directory)) {}

fs::path Settings::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "quorvel";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "quorvel";
  // Without a home, the system's temporary folder; "/tmp" when even that
  // cannot be told.
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path("/tmp") : temp) / "quorvel-config";
}

void Settings::EnsureLoaded() const {
  if (loaded_) return;
  // Never taken for empty when it is there but cannot be read: the next
  // write would replace the user's settings with almost nothing.
  RegularFileRead read = ReadRegularFile(FilePath().string(), kMaxFileBytes);
  RegistryTree tree;
  if (read.Ok()) {
    ReadRegistryText(read.bytes, FilePath().string(), tree);
  } else if (read.failure != RegularFileRead::Failure::Missing) {
    Raise(err::PermissionDenied, "Settings", "Cannot read the settings " + FilePath().string() + ": it " + read.Why());
  }
  tree_ = std::move(tree);
  loaded_ = true;
}

void Settings::Load() { EnsureLoaded(); }

void Settings::Reload() {
  loaded_ = false;
  EnsureLoaded();
}

void Settings::WriteOut(const RegistryTree& tree) const {
  const fs::path target = FilePath();
  std::error_code ec;
  fs::create_directories(directory_, ec);
  auto fail = [&](const std::string& why) {
    Raise(err::PermissionDenied, "Settings", "Cannot write " + target.string() + ": " + why);
  };
  if (ec) fail(ec.message());
  // Beside the old file, synced, and renamed over it: a kill or a full disk
  // leaves the old settings or the new ones, never a part.
  if (const int failure = ReplaceFileBytes(target, WriteRegistryText(tree)); failure != 0) {
    fail(std::generic_category().message(failure));
  }
}

template <class F>
auto Settings::Change(F&& change) {
  EnsureLoaded();
  RegistryTree copy = tree_;
  auto result = change(copy);
  WriteOut(copy);
  tree_ = std::move(copy);
  return result;
}

// ----- VB's settings functions -----

std::string Settings::GetSetting(std::string_view app, std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  if (app.empty() || section.empty() || key.empty()) return std::string(defaultValue);
  EnsureLoaded();
  auto v = tree_.GetValue(Hive::CurrentUser, SectionPath(app, section), key);
  if (!v) return std::string(defaultValue);
  if (v->type == RegType::Dword) return std::to_string(v->dword);
  return v->data;
}

void Settings::SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view value) {
  RequireName(app, "application");
  RequireName(section, "section");
  RequireName(key, "key");
  const std::string path = SectionPath(app, section);
  Change([&](RegistryTree& t) {
    t.CreateKey(Hive::CurrentUser, path);
    return t.SetValue(Hive::CurrentUser, path, key, RegValue::Text(std::string(value)));
  });
}

void Settings::DeleteSetting(std::string_view app, std::optional<std::string_view> section,
                             std::optional<std::string_view> key) {
  RequireName(app, "application");
  if (section) RequireName(*section, "section");
  if (key) {
    if (!section) Raise(err::InvalidCall, "Settings", "A key needs its section");
    RequireName(*key, "key");
  }
  const std::string path = SectionPath(app, section.value_or(std::string_view()));
  EnsureLoaded();
  const bool exists = key ? tree_.GetValue(Hive::CurrentUser, path, *key).has_value()
                          : tree_.KeyExists(Hive::CurrentUser, path);
  if (!exists) {
    std::string what = "No such setting: ";
    what.append(path);
    if (key) what.append("\\").append(*key);
    Raise(err::InvalidCall, "Settings", what);
  }
  Change([&](RegistryTree& t) {
    return key ? t.DeleteValue(Hive::CurrentUser, path, *key) : t.DeleteKey(Hive::CurrentUser, path);
  });
}

std::optional<std::vector<std::pair<std::string, std::string>>> Settings::GetAllSettings(
    std::string_view app, std::string_view section) const {
  if (app.empty() || section.empty()) return std::nullopt;
  EnsureLoaded();
  const std::string path = SectionPath(app, section);
  if (!tree_.KeyExists(Hive::CurrentUser, path)) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, value] : tree_.Values(Hive::CurrentUser, path)) {
    if (name.empty()) continue;  // VB does not report the default value
    out.emplace_back(name, value.type == RegType::Dword ? std::to_string(value.dword) : value.data);
  }
  return out;
}

// ----- the registry view -----

bool Settings::KeyExists(Hive hive, std::string_view path) const {
  EnsureLoaded();
  return tree_.KeyExists(hive, path);
}

void Settings::CreateKey(Hive hive, std::string_view path) {
  EnsureLoaded();
  if (tree_.KeyExists(hive, path)) return;
  Change([&](RegistryTree& t) {
    t.CreateKey(hive, path);
    return true;
  });
}

bool Settings::DeleteKey(Hive hive, std::string_view path) {
  EnsureLoaded();
  if (SplitKeyPath(path).empty() || !tree_.KeyExists(hive, path)) return false;
  return Change([&](RegistryTree& t) { return t.DeleteKey(hive, path); });
}

std::optional<RegValue> Settings::GetValue(Hive hive, std::string_view path, std::string_view name) const {
  EnsureLoaded();
  return tree_.GetValue(hive, path, name);
}

bool Settings::SetValue(Hive hive, std::string_view path, std::string_view name, const RegValue& value) {
  EnsureLoaded();
  if (!tree_.KeyExists(hive, path)) return false;
  return Change([&](RegistryTree& t) { return t.SetValue(hive, path, name, value); });
}

bool Settings::DeleteValue(Hive hive, std::string_view path, std::string_view name) {
  EnsureLoaded();
  if (!tree_.GetValue(hive, path, name)) return false;
  return Change([&](RegistryTree& t) { return t.DeleteValue(hive, path, name); });
}

std::vector<std::string> Settings::SubKeys(Hive hive, std::string_view path) const {
  EnsureLoaded();
  return tree_.SubKeys(hive, path);
}

std::vector<std::pair<std::string, RegValue>> Settings::Values(Hive hive, std::string_view path) const {
  EnsureLoaded();
  return tree_.Values(hive, path);
}

}  // namespace qv::win
