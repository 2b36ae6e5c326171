#include "platform/windows/keyboard.h"

#include <cctype>
#include <cstring>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::win {

void Keyboard::SendKeys(std::string keys, bool wait) {
  SentKeys record;
  record.strokes = ParseSendKeys(keys);
  record.keys = std::move(keys);
  record.wait = wait;
  WindowRegistry& windows = CurrentWindows();
  record.target = windows.Foreground();
  record.targetCaption = windows.Caption(record.target);
  sent_.push_back(record);
  if (receiver_) receiver_(sent_.back());
}

void Keyboard::KeyEvent(std::uint8_t virtualKey, bool up, std::uint8_t scanCode) {
  events_.push_back({virtualKey, up, CurrentWindows().Foreground(), scanCode});
  SetKeyDown(virtualKey, !up);
}

void Keyboard::ClearRecords() {
  sent_.clear();
  events_.clear();
}

std::int16_t Keyboard::VkKeyScan(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::int16_t>(std::toupper(ch));
  if (ch >= 'A' && ch <= 'Z') return static_cast<std::int16_t>(0x100 | ch);
  if (ch >= '0' && ch <= '9') return ch;
  // Unshifted and shifted characters of the US layout's other keys.
  struct KeyChars {
    std::uint8_t vk;
    char plain;
    char shifted;
  };
  static constexpr KeyChars kKeys[] = {
      {0x20, ' ', 0},    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
      {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
      {0xDD, ']', '}'},  {0xDE, '\'', '"'}, {0x08, '\b', 0}, {0x09, '\t', 0},  {0x0D, '\r', 0},
      {0x1B, '\x1b', 0},
  };
  for (const auto& k : kKeys) {
    if (ch == static_cast<unsigned char>(k.plain)) return k.vk;
    if (k.shifted && ch == static_cast<unsigned char>(k.shifted)) return static_cast<std::int16_t>(0x100 | k.vk);
  }
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  if (const char* p = std::strchr(kShiftedDigits, ch); p && ch) {
    return static_cast<std::int16_t>(0x100 | ('0' + (p - kShiftedDigits)));
  }
  if (ch == '\n') return static_cast<std::int16_t>(0x200 | 0x0D);  // Ctrl+Enter types a line feed
  return -1;
}

std::uint32_t Keyboard::MapVirtualKey(std::uint32_t virtualKey) {
  // Set 1 scan codes of the US keyboard.
  static constexpr char kLetters[] = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<unsigned char>(kLetters[virtualKey - 'A']);
  if (virtualKey >= '1' && virtualKey <= '9') return 0x02 + (virtualKey - '1');
  if (virtualKey == '0') return 0x0B;
  if (virtualKey >= 0x70 && virtualKey <= 0x79) return 0x3B + (virtualKey - 0x70);  // F1-F10
  struct KeyScan {
    std::uint32_t vk;
    std::uint32_t scan;
  };
  static constexpr KeyScan kOthers[] = {
      {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x1B, 0x01},
      {0x20, 0x39}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50}, {0x2E, 0x53}, {0x7A, 0x57},
      {0x7B, 0x58}, {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
      {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28},
  };
  for (const auto& k : kOthers) {
    if (k.vk == virtualKey) return k.scan;
  }
  return 0;
}

unsigned char Keyboard::CharToOem(unsigned char ch) {
  if (ch < 0x80) return ch;
  // cp1252 0xA0-0xFF in code page 437 where it has them.
  static constexpr unsigned char kHigh[96] = {
      0xFF, 0xAD, 0x9B, 0x9C, '?',  0x9D, '?',  '?',  '?',  '?',  0xA6, 0xAE, 0xAA, '?',  '?',  '?',
      0xF8, 0xF1, 0xFD, '?',  '?',  0xE6, '?',  0xFA, '?',  '?',  0xA7, 0xAF, 0xAC, 0xAB, '?',  0xA8,
      '?',  '?',  '?',  '?',  0x8E, 0x8F, 0x92, 0x80, '?',  0x90, '?',  '?',  '?',  '?',  '?',  '?',
      '?',  0xA5, '?',  '?',  '?',  '?',  0x99, '?',  '?',  '?',  '?',  '?',  0x9A, '?',  '?',  0xE1,
      0x85, 0xA0, 0x83, '?',  0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
      '?',  0xA4, 0x95, 0xA2, 0x93, '?',  0x94, 0xF6, '?',  0x97, 0xA3, 0x96, 0x81, '?',  '?',  0x98,
  };
  return ch >= 0xA0 ? kHigh[ch - 0xA0] : static_cast<unsigned char>('?');
}

std::uint32_t Keyboard::OemKeyScan(unsigned char oemChar) {
  // The US layout types ASCII only; its keys are those of VkKeyScan.
  if (oemChar >= 0x80) return 0xFFFFFFFF;
  const std::int16_t key = VkKeyScan(oemChar);
  if (key == -1) return 0xFFFFFFFF;
  const std::uint32_t scan = MapVirtualKey(static_cast<std::uint32_t>(key & 0xFF));
  if (scan == 0) return 0xFFFFFFFF;
  const std::uint32_t shift = (key & 0x100) != 0 ? 1 : 0;
  return (shift << 16) | scan;
}

std::int16_t Keyboard::AsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  std::uint16_t state = 0;
  if (down_[virtualKey]) state |= 0x8000;
  if (pressedSince_[virtualKey]) state |= 0x0001;
  pressedSince_[virtualKey] = false;
  return static_cast<std::int16_t>(state);
}

void Keyboard::SetKeyDown(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey > 255) Raise(err::InvalidCall, "Keyboard", "Virtual-key code out of range");
  if (down && !down_[virtualKey]) pressedSince_[virtualKey] = true;
  down_[virtualKey] = down;
}

}  // namespace qv::win
