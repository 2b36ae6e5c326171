#pragma once
// The desktop's colours of window elements (GetSysColor) and OLE colour
// translation (OleTranslateColor).
#include <cstdint>

namespace qv::win {

// The colour of element `index` (COLOR_SCROLLBAR 0 ... COLOR_MENUBAR 30) as
// an RGB value (red in the low byte), the classic Windows scheme; 0 for any
// other index.
std::int32_t SysColor(std::int32_t index);

// An OLE colour to RGB: a value whose high byte is 0 is an RGB value
// already; 0x80 in the high byte names a system colour by its low byte
// (0 to 30). Anything else cannot be translated: false, `rgb` unchanged.
bool TranslateOleColor(std::int32_t oleColor, std::int32_t& rgb);

}  // namespace qv::win
