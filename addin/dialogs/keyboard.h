#pragma once
// clsKeyBoard: keystrokes typed into the window that has the keyboard focus,
// through the desktop's keyboard. The timers' deferred Ctrl+K goes through
// it (runtime::Keystrokes).
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"

namespace qv::dialogs {

class KeyBoard : public runtime::Keystrokes {
 public:
  // For each character: Shift down (when the layout needs it for the
  // character or `useShift` asks for it), Ctrl down (with `useCtrl`), the
  // key down, Ctrl up, Shift up, the key up.
  void SendKeys(const std::string& keys, bool useShift, bool useCtrl) override;
};

}  // namespace qv::dialogs
