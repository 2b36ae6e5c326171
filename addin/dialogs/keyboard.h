#pragma once
// clsKeyBoard: keystrokes typed into the window that has the keyboard focus,
// through the desktop's keyboard, as synthetic key presses. The timers'
// deferred Ctrl+K goes through it (runtime::Keystrokes), and so do the
// recipients typed into open mail and appointment windows. It keeps no
// state; the session owns one.
#include <cstdint>
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "platform/automation/object.h"

namespace qv::dialogs {

// The codes of the keys that go down with a character, as keybd_event is
// given them.
struct KeyPress {
  std::uint8_t virtualKey = 0;
  std::uint8_t scanCode = 0;
  bool shift = false;
  bool operator==(const KeyPress&) const = default;
};

class KeyBoard : public Object, public runtime::Keystrokes {
 public:
  // The guarded message pump runs between two characters, on the keystroke
  // object's behalf.
  KeyBoard(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, runtime::StatusWindow& status)
      : tracer_(tracer), objects_(objects), status_(status) {}

  std::string TypeName() const override { return "clsKeyBoard"; }
  const MemberTable& Members() const override;

  // For each character of the text in the system code page, first to last
  // (control characters too: there is no escape syntax): SendKey, then the
  // guarded message pump. An empty text
  // sends nothing and does not pump. A failure reaches the caller.
  void SendKeys(const std::string& keys, bool useShift, bool useCtrl) override;

  // The key of one cp1252 character on the current layout (VkKeyScanA): its
  // virtual key, whether the layout needs Shift for it, and its scan code
  // (CharToOemA, then the low byte of OemKeyScan).
  static KeyPress KeyOf(unsigned char ch);

 private:
  // One character: Shift down (when the layout needs it or `useShift`),
  // Ctrl down (`useCtrl`), the key down, Ctrl up, Shift up, the key up.
  void SendKey(unsigned char ch, bool useShift, bool useCtrl);

  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  runtime::StatusWindow& status_;
};

}  // namespace qv::dialogs
