#pragma once
// The printer-settings block (DEVMODE, ANSI layout) and the printer-names
// block (DEVNAMES) the print and page-setup dialogs hand back, as bytes.
#include <cstdint>
#include <string>

namespace qv::win {

namespace devmode {
constexpr std::size_t DeviceNameBytes = 32;  // CCHDEVICENAME
constexpr std::size_t Orientation = 44;      // offsets of the 16-bit fields
constexpr std::size_t PaperSize = 46;
constexpr std::size_t Copies = 54;
constexpr std::size_t PrintQuality = 58;
constexpr std::size_t Collate = 68;
constexpr std::size_t Size = 156;            // sizeof(DEVMODEA)
}  // namespace devmode

struct DevModeFields {
  // The name field's bytes up to the first NUL; a name of 32 characters or
  // more fills the field and has none, so it reads as its first 32.
  std::string deviceName;
  std::int16_t orientation = 1;
  std::int16_t paperSize = 9;
  std::int16_t copies = 1;
  std::int16_t printQuality = -4;
  std::int16_t collate = 0;
};

std::string DevModeBytes(const DevModeFields& fields);
// Reads the fields of a block (of at least the first 70 bytes; missing
// bytes read as 0).
DevModeFields ReadDevMode(const std::string& bytes);

// DEVNAMES: three offsets (in characters) to the driver, device and output
// port names, a default flag, then the names, each ended by a NUL.
std::string DevNamesBytes(const std::string& driver, const std::string& device, const std::string& port);
// The device (printer) name, whole, whatever its length; "" for a block too
// short to hold one.
std::string DevNamesDevice(const std::string& bytes);

}  // namespace qv::win
