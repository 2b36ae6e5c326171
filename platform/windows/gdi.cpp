#include "platform/windows/gdi.h"

#include "platform/windows/desktop.h"

namespace qv::win {

std::int32_t DeviceContexts::Create(std::string kind, std::string device) {
  const std::int32_t handle = next_;
  next_ += 4;
  live_[handle] = DeviceContextInfo{handle, std::move(kind), std::move(device)};
  return handle;
}

bool DeviceContexts::Delete(std::int32_t handle) { return live_.erase(handle) == 1; }

std::optional<DeviceContextInfo> DeviceContexts::Find(std::int32_t handle) const {
  auto it = live_.find(handle);
  if (it == live_.end()) return std::nullopt;
  return it->second;
}

std::int32_t GlobalMemory::Alloc(std::string bytes) {
  const std::int32_t handle = next_;
  next_ += 8;
  live_[handle] = std::move(bytes);
  return handle;
}

std::optional<std::string> GlobalMemory::Read(std::int32_t handle) const {
  auto it = live_.find(handle);
  if (it == live_.end()) return std::nullopt;
  return it->second;
}

bool GlobalMemory::Write(std::int32_t handle, std::string bytes) {
  auto it = live_.find(handle);
  if (it == live_.end()) return false;
  it->second = std::move(bytes);
  return true;
}

bool GlobalMemory::Free(std::int32_t handle) {
  locks_.erase(handle);
  return live_.erase(handle) == 1;
}

std::int32_t GlobalMemory::Allocate(std::uint32_t flags, std::size_t size) {
  constexpr std::size_t kLargestBlock = std::size_t{256} << 20;
  if (size == 0 || size > kLargestBlock) return 0;
  return Alloc(std::string(size, (flags & kZeroInit) != 0 ? '\0' : '\xCD'));
}

std::intptr_t GlobalMemory::Lock(std::int32_t handle) {
  auto it = live_.find(handle);
  if (it == live_.end()) return 0;
  ++locks_[handle];
  return reinterpret_cast<std::intptr_t>(it->second.data());
}

bool GlobalMemory::Unlock(std::int32_t handle) {
  auto it = locks_.find(handle);
  if (live_.count(handle) == 0 || it == locks_.end() || it->second == 0) return false;
  return --it->second > 0;
}

std::size_t GlobalMemory::Size(std::int32_t handle) const {
  auto it = live_.find(handle);
  return it == live_.end() ? 0 : it->second.size();
}

DeviceContexts& CurrentDeviceContexts() { return CurrentDesktop().GetDeviceContexts(); }
GlobalMemory& CurrentGlobalMemory() { return CurrentDesktop().GetGlobalMemory(); }

}  // namespace qv::win
