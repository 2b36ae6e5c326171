#pragma once
// The registry as the key functions see it (RegOpenKeyEx, RegQueryValueEx):
// a key is opened with the rights its caller asks for, and the machine's
// hive (HKEY_LOCAL_MACHINE) grants only reading to a user who is no
// administrator (Environment::UserIsAdministrator), as on Windows: a
// program that asks for more than it needs there is refused (5) where a
// reader succeeds. The keys and values are the current settings store's
// (settings.h), which holds every hive.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows/registry.h"

namespace qv::win {

// Access rights, numbered as the registry numbers them.
namespace key_access {
inline constexpr std::uint32_t kQueryValue = 0x0001;
inline constexpr std::uint32_t kSetValue = 0x0002;
inline constexpr std::uint32_t kCreateSubKey = 0x0004;
inline constexpr std::uint32_t kEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kNotify = 0x0010;
inline constexpr std::uint32_t kCreateLink = 0x0020;
inline constexpr std::uint32_t kDelete = 0x00010000;
inline constexpr std::uint32_t kReadControl = 0x00020000;
inline constexpr std::uint32_t kWriteDac = 0x00040000;
inline constexpr std::uint32_t kWriteOwner = 0x00080000;
// KEY_READ: query, enumerate, notify, read control.
inline constexpr std::uint32_t kRead = 0x00020019;
// KEY_ALL_ACCESS.
inline constexpr std::uint32_t kAllAccess = 0x000F003F;
// The rights that change a key or its values.
inline constexpr std::uint32_t kWriting = kSetValue | kCreateSubKey | kCreateLink | kDelete | kWriteDac | kWriteOwner;
}  // namespace key_access

// What the key functions answer.
namespace key_result {
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFileNotFound = 2;
inline constexpr std::int32_t kAccessDenied = 5;
}  // namespace key_result

// An open key: where it is and the rights it was opened with.
class RegistryKey {
 public:
  RegistryKey() = default;
  bool IsOpen() const { return open_; }
  Hive KeyHive() const { return hive_; }
  const std::string& Path() const { return path_; }
  std::uint32_t Access() const { return access_; }

  // RegQueryValueEx: the value, or kFileNotFound when the key has none of
  // that name; kAccessDenied when the key was opened without the right to
  // query. `value` is left as it was on failure.
  std::int32_t QueryValue(std::string_view name, RegValue& value) const;
  // RegSetValueEx: kAccessDenied without the right to set values.
  std::int32_t SetValue(std::string_view name, const RegValue& value) const;
  void Close() { open_ = false; }

 private:
  friend std::int32_t OpenRegistryKey(Hive, std::string_view, std::uint32_t, RegistryKey&);
  bool open_ = false;
  Hive hive_ = Hive::CurrentUser;
  std::string path_;
  std::uint32_t access_ = 0;
};

// RegOpenKeyEx on the current settings store: kFileNotFound for a key that
// is not there; kAccessDenied when the rights asked include any of
// key_access::kWriting on the machine's hive and the user is no
// administrator. `key` is opened only on kSuccess.
std::int32_t OpenRegistryKey(Hive hive, std::string_view path, std::uint32_t access, RegistryKey& key);

}  // namespace qv::win
