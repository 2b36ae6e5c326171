#include "platform/windows/registry_keys.h"

#include "platform/windows/environment.h"
#include "platform/windows/settings.h"

namespace qv::win {

std::int32_t OpenRegistryKey(Hive hive, std::string_view path, std::uint32_t access, RegistryKey& key) {
  Settings& settings = CurrentSettings();
  if (!settings.KeyExists(hive, path)) return key_result::kFileNotFound;
  // The machine's keys belong to the administrators; a user reads them.
  if (hive == Hive::LocalMachine && (access & key_access::kWriting) != 0 &&
      !CurrentEnvironment().UserIsAdministrator()) {
    return key_result::kAccessDenied;
  }
  key.open_ = true;
  key.hive_ = hive;
  key.path_ = std::string(path);
  key.access_ = access;
  return key_result::kSuccess;
}

std::int32_t RegistryKey::QueryValue(std::string_view name, RegValue& value) const {
  if (!open_ || (access_ & key_access::kQueryValue) == 0) return key_result::kAccessDenied;
  auto stored = CurrentSettings().GetValue(hive_, path_, name);
  if (!stored) return key_result::kFileNotFound;
  value = *stored;
  return key_result::kSuccess;
}

std::int32_t RegistryKey::SetValue(std::string_view name, const RegValue& value) const {
  if (!open_ || (access_ & key_access::kSetValue) == 0) return key_result::kAccessDenied;
  return CurrentSettings().SetValue(hive_, path_, name, value) ? key_result::kSuccess : key_result::kFileNotFound;
}

}  // namespace qv::win
