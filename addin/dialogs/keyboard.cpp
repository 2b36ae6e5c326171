/*
 * Types text by turning it into synthetic key events, one character at a time. SendKeys converts
 * the text to the system code page, and for each resulting byte SendKey asks KeyOf for the codes
 * and holds the modifiers around the key press. The message pump runs after one character's events
 * and before the next one's. Members offers SendKeys by name, with exactly three arguments.
 */
#include "addin/dialogs/keyboard.h"

#include "addin/runtime/message_pump.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/keyboard.h"

namespace qv::dialogs {

namespace {

// These are the second argument of KeyEvent, which is true for a release.
constexpr bool kKeyDown = false;
constexpr bool kKeyUp = true;

}  // namespace

KeyPress KeyBoard::KeyOf(unsigned char ch) {
  const std::int16_t scan = win::Keyboard::VkKeyScan(ch);
  KeyPress key;
  key.virtualKey = static_cast<std::uint8_t>(scan & 0xFF);
  // A failed lookup is -1, which has the 0x100 bit set, so without the first test an unmapped
  // character would seem to need Shift. A result of 0x0141 gives key 0x41 with Shift.
  key.shift = scan != -1 && (scan & 0x100) != 0;
  key.scanCode = static_cast<std::uint8_t>(win::Keyboard::OemKeyScan(win::Keyboard::CharToOem(ch)) & 0xFF);
  return key;
}

void KeyBoard::SendKey(unsigned char ch, bool useShift, bool useCtrl) {
  auto& keyboard = win::CurrentKeyboard();
  const KeyPress key = KeyOf(ch);
  const bool shift = useShift || key.shift;
  const auto shiftScan = static_cast<std::uint8_t>(win::Keyboard::MapVirtualKey(win::vk::Shift));
  const auto ctrlScan = static_cast<std::uint8_t>(win::Keyboard::MapVirtualKey(win::vk::Control));
  if (shift) keyboard.KeyEvent(win::vk::Shift, kKeyDown, shiftScan);
  if (useCtrl) keyboard.KeyEvent(win::vk::Control, kKeyDown, ctrlScan);
  keyboard.KeyEvent(key.virtualKey, kKeyDown, key.scanCode);
  if (useCtrl) keyboard.KeyEvent(win::vk::Control, kKeyUp, ctrlScan);
  if (shift) keyboard.KeyEvent(win::vk::Shift, kKeyUp, shiftScan);
  keyboard.KeyEvent(key.virtualKey, kKeyUp, key.scanCode);
}

void KeyBoard::SendKeys(const std::string& keys, bool useShift, bool useCtrl) {
  for (char c : vb::Utf8ToAnsi(keys)) {
    SendKey(static_cast<unsigned char>(c), useShift, useCtrl);
    // The pump is told who asks; an object that is not shared is nobody's.
    const auto self = weak_from_this().lock();
    modQVL::DoEvents(tracer_, objects_, status_, self ? Variant(self) : Variant::Nothing());
  }
}

const MemberTable& KeyBoard::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<KeyBoard>("SendKeys", [](KeyBoard& k, Args& a) {
      ArgCount(a, 3, 3, "SendKeys");
      k.SendKeys(a[0].ToString(), a[1].ToBool(), a[2].ToBool());
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv::dialogs
