/*
 * Serves system colours from one fixed table, read both by plain index and through OLE colour
 * values that name an index.
 */
#include "platform/windows/system_colors.h"

#include <array>

namespace qv::win {

namespace {

// 0x00BBGGRR, COLOR_SCROLLBAR to COLOR_MENUBAR.
constexpr std::array<std::int32_t, 31> kClassicColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0x000000, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xC56A31, 0xC8D0D4};

}  // namespace

std::int32_t SysColor(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kClassicColors.size())) return 0;
  return kClassicColors[static_cast<std::size_t>(index)];
}

bool TranslateOleColor(std::int32_t oleColor, std::int32_t& rgb) {
  // Unsigned, because a system colour has its top bit set and a negative value would shift in
  // ones: 0x80000005 must give 0x80 here.
  const auto value = static_cast<std::uint32_t>(oleColor);
  const std::uint32_t high = value >> 24;
  if (high == 0) {
    rgb = oleColor;
    return true;
  }
  const std::uint32_t index = value & 0xFFFF;
  // The whole low word is compared, so 0x80000005 gives entry 5 (0xFFFFFF) while 0x80000105 is
  // index 261 and is refused.
  if (high == 0x80 && (value & 0x00FF0000) == 0 && index < kClassicColors.size()) {
    rgb = kClassicColors[index];
    return true;
  }
  return false;
}

}  // namespace qv::win
