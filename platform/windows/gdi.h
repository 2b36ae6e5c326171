#pragma once
// Handles the system hands out and the caller must give back: device
// contexts (CreateDC, DeleteDC) and global memory blocks (GlobalAlloc,
// GlobalLock, GlobalFree). Both tables belong to the desktop, so a test can
// see that every handle a call received was released again.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qv::win {

struct DeviceContextInfo {
  std::int32_t handle = 0;
  std::string kind;    // "printer", "display", "memory"
  std::string device;  // the printer's name for a printer context
};

class DeviceContexts {
 public:
  // A new context; handles are never 0 and never reused.
  std::int32_t Create(std::string kind, std::string device);
  // False for a handle that is not live (never made, or deleted already).
  bool Delete(std::int32_t handle);
  std::optional<DeviceContextInfo> Find(std::int32_t handle) const;
  std::size_t Live() const { return live_.size(); }

 private:
  std::map<std::int32_t, DeviceContextInfo> live_;
  std::int32_t next_ = 0x2100;
};

class GlobalMemory {
 public:
  // A movable block holding the bytes; handles are never 0 and never reused.
  std::int32_t Alloc(std::string bytes);
  // The block's bytes (GlobalLock and copy); nullopt for a handle that is
  // not live.
  std::optional<std::string> Read(std::int32_t handle) const;
  bool Write(std::int32_t handle, std::string bytes);
  // False for a handle that is not live.
  bool Free(std::int32_t handle);
  std::size_t Live() const { return live_.size(); }

  // GlobalAlloc with its flags and a size: 0 for a size of 0 or more than
  // the machine gives (256 MiB here). Without GMEM_ZEROINIT the bytes are
  // 0xCD, so a reader that relies on zeroes it did not ask for shows.
  static constexpr std::uint32_t kMoveable = 0x2;
  static constexpr std::uint32_t kZeroInit = 0x40;
  std::int32_t Allocate(std::uint32_t flags, std::size_t size);
  // GlobalLock: the block's address (the lock count goes up); 0 for a
  // handle that is not live. The address holds until the block is freed or
  // written whole (Write).
  std::intptr_t Lock(std::int32_t handle);
  // GlobalUnlock: false once the lock count is back at 0, and for a handle
  // that is not live.
  bool Unlock(std::int32_t handle);
  // GlobalSize: 0 for a handle that is not live.
  std::size_t Size(std::int32_t handle) const;

 private:
  std::map<std::int32_t, std::string> live_;
  std::map<std::int32_t, int> locks_;
  std::int32_t next_ = 0x1A0000;
};

// The current desktop's (desktop.h).
DeviceContexts& CurrentDeviceContexts();
GlobalMemory& CurrentGlobalMemory();

}  // namespace qv::win
