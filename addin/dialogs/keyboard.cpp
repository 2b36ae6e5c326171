#include "addin/dialogs/keyboard.h"

#include <cstdint>

#include "platform/windows/keyboard.h"

namespace qv::dialogs {

namespace {

constexpr bool kKeyDown = false;
constexpr bool kKeyUp = true;

}  // namespace

void KeyBoard::SendKeys(const std::string& keys, bool useShift, bool useCtrl) {
  auto& keyboard = win::CurrentKeyboard();
  for (char c : keys) {
    const std::int16_t scan = win::Keyboard::VkKeyScan(static_cast<unsigned char>(c));
    const auto key = static_cast<std::uint8_t>(scan & 0xFF);
    const bool shift = useShift || (scan != -1 && (scan & 0x100) != 0);
    if (shift) keyboard.KeyEvent(win::vk::Shift, kKeyDown);
    if (useCtrl) keyboard.KeyEvent(win::vk::Control, kKeyDown);
    keyboard.KeyEvent(key, kKeyDown);
    if (useCtrl) keyboard.KeyEvent(win::vk::Control, kKeyUp);
    if (shift) keyboard.KeyEvent(win::vk::Shift, kKeyUp);
    keyboard.KeyEvent(key, kKeyUp);
  }
}

}  // namespace qv::dialogs
