#pragma once
// The keyboard and mouse as the product uses them: SendKeys requests and
// synthetic key events, recorded with the window they were aimed at (the
// foreground window), key states and the cursor position that tests set.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/window_registry.h"

namespace qv::win {

namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Escape = 0x1B, Space = 0x20, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Delete = 0x2E, F1 = 0x70, F15 = 0x7E;
}  // namespace vk

// One key of a SendKeys text with the modifiers held for it. `key` is the
// character typed, or a key name in upper case ("ENTER", "F5", "TAB").
struct KeyStroke {
  std::string key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const KeyStroke&) const = default;
};

// Reads VB's SendKeys notation: + Shift, ^ Ctrl, % Alt, ~ Enter, {NAME},
// {NAME n} repeated, {+} and the like for the special characters, and
// parentheses to hold a modifier over several keys: "+(ab)". A "{" or "("
// without its end, an empty "{}" or an unknown key name raises 5.
std::vector<KeyStroke> ParseSendKeys(std::string_view keys);

struct SentKeys {
  std::string keys;             // as the caller wrote them
  std::vector<KeyStroke> strokes;
  bool wait = false;
  WindowHandle target = 0;      // the foreground window at the time
  std::string targetCaption;
};

struct KeyEventRecord {
  std::uint8_t virtualKey = 0;
  bool up = false;
  WindowHandle target = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const KeyEventRecord&) const = default;
};

struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

class Keyboard {
 public:
  // Records the keys for the foreground window and hands them to the
  // receiver, if one is set (the simulated mail client). Malformed notation
  // raises 5 and records nothing.
  void SendKeys(std::string keys, bool wait = false);
  const std::vector<SentKeys>& Sent() const { return sent_; }

  // keybd_event: one key going down or up, with its hardware scan code, for
  // the foreground window.
  void KeyEvent(std::uint8_t virtualKey, bool up, std::uint8_t scanCode = 0);
  const std::vector<KeyEventRecord>& Events() const { return events_; }

  void ClearRecords();
  void SetReceiver(std::function<void(const SentKeys&)> receiver) { receiver_ = std::move(receiver); }

  // VkKeyScan on the US layout for a cp1252 character: the virtual-key code in
  // the low byte, 0x100 when Shift is needed; -1 when no key types it.
  static std::int16_t VkKeyScan(unsigned char ch);
  // MapVirtualKey with mapping type 0 on the US layout: the scan code of a
  // virtual key (0x2A for VK_SHIFT, 0x1D for VK_CONTROL), 0 when it has none.
  static std::uint32_t MapVirtualKey(std::uint32_t virtualKey);
  // CharToOem of a cp1252 character: its code in the OEM code page (437).
  // Characters the OEM page lacks become "?"; control characters and ASCII
  // stay as they are.
  static unsigned char CharToOem(unsigned char ch);
  // OemKeyScan on the US layout: the scan code in the low word, the shift
  // state (1 Shift) in the high word; 0xFFFFFFFF for a character no key
  // types.
  static std::uint32_t OemKeyScan(unsigned char oemChar);

  // GetAsyncKeyState: 0x8000 while the key is down, 0x0001 when it was
  // pressed since the previous query (cleared by the query).
  std::int16_t AsyncKeyState(int virtualKey);
  void SetKeyDown(int virtualKey, bool down);

  Point CursorPos() const { return cursor_; }
  void SetCursorPos(Point p) { cursor_ = p; }

 private:
  std::vector<SentKeys> sent_;
  std::vector<KeyEventRecord> events_;
  std::function<void(const SentKeys&)> receiver_;
  bool down_[256] = {};
  bool pressedSince_[256] = {};
  Point cursor_;
};

// The current desktop's (desktop.h).
Keyboard& CurrentKeyboard();

}  // namespace qv::win
