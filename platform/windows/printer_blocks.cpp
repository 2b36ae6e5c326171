/*
 * Converts between printer settings or names and the byte layouts that hold them. Writers start
 * from a zero-filled string and place 16-bit values at fixed offsets with PutShort; readers fetch
 * them with BlockShort, which tolerates short input. The two helpers must agree on byte order for
 * a block to read back as written.
 */
#include "platform/windows/printer_blocks.h"

#include <algorithm>

namespace qv::win {

namespace {

// Stores the low 16 bits, lowest byte first: -4 becomes 0xFFFC and is written as FC FF. Both bytes
// must already exist in the string.
void PutShort(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

// Callers cast the result to a signed 16-bit value where the sign matters, so FC FF reads back as
// -4.
std::uint16_t BlockShort(const std::string& bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

std::string DevModeBytes(const DevModeFields& fields) {
  std::string bytes(devmode::Size, '\0');
  // Replaces as many bytes as it inserts, at most 32, so the block keeps its length and the later
  // offsets stay right.
  bytes.replace(0, std::min(fields.deviceName.size(), devmode::DeviceNameBytes), fields.deviceName, 0,
                devmode::DeviceNameBytes);
  PutShort(bytes, 36, static_cast<std::int32_t>(devmode::Size));  // dmSize
  PutShort(bytes, devmode::Orientation, fields.orientation);
  PutShort(bytes, devmode::PaperSize, fields.paperSize);
  PutShort(bytes, devmode::Copies, fields.copies);
  PutShort(bytes, devmode::PrintQuality, fields.printQuality);
  PutShort(bytes, devmode::Collate, fields.collate);
  return bytes;
}

DevModeFields ReadDevMode(const std::string& bytes) {
  DevModeFields f;
  const std::string name = bytes.substr(0, std::min(bytes.size(), devmode::DeviceNameBytes));
  f.deviceName = name.substr(0, name.find('\0'));
  f.orientation = static_cast<std::int16_t>(BlockShort(bytes, devmode::Orientation));
  f.paperSize = static_cast<std::int16_t>(BlockShort(bytes, devmode::PaperSize));
  f.copies = static_cast<std::int16_t>(BlockShort(bytes, devmode::Copies));
  f.printQuality = static_cast<std::int16_t>(BlockShort(bytes, devmode::PrintQuality));
  f.collate = static_cast<std::int16_t>(BlockShort(bytes, devmode::Collate));
  return f;
}

// With driver "winspool", device "Ada" and port "LPT1:" the names start at 8, 17 and 21, and the
// block is 27 bytes long.
std::string DevNamesBytes(const std::string& driver, const std::string& device, const std::string& port) {
  std::string bytes(8, '\0');
  const std::size_t driverAt = 8;
  const std::size_t deviceAt = driverAt + driver.size() + 1;
  const std::size_t portAt = deviceAt + device.size() + 1;
  PutShort(bytes, 0, static_cast<std::int32_t>(driverAt));
  PutShort(bytes, 2, static_cast<std::int32_t>(deviceAt));
  PutShort(bytes, 4, static_cast<std::int32_t>(portAt));
  PutShort(bytes, 6, 0);
  bytes += driver + '\0' + device + '\0' + port + '\0';
  return bytes;
}

std::string DevNamesDevice(const std::string& bytes) {
  const std::size_t at = BlockShort(bytes, 2);
  // An offset below 8 would point into the header; this also catches the 0 that BlockShort gives
  // for a block too short to hold the offset.
  if (bytes.size() < 8 || at < 8 || at >= bytes.size()) return "";
  const std::size_t end = bytes.find('\0', at);
  return bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace qv::win
