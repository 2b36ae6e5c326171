#pragma once
// modWinAPI: whether the user is working at the machine right now, the
// Windows logon name, and two ways of bringing a top-level window forward by
// its caption. They act on the session's desktop (the keyboard and cursor,
// the window list) the platform layer keeps.
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/windows/keyboard.h"

namespace qv::modWinAPI {

// The virtual-key codes IsUserActive looks at: VK_SPACE to VK_F15. Shift,
// Ctrl and Alt lie below them.
inline constexpr int kFirstActivityKey = 0x20;
inline constexpr int kLastActivityKey = 0x7E;
// SetWindowPos flags of both helpers: SWP_NOSIZE | SWP_NOMOVE |
// SWP_SHOWWINDOW.
inline constexpr std::int32_t kBringForwardFlags = 0x43;
// GetUserNameA's buffer: 256 characters with the terminating NUL.
inline constexpr std::size_t kUserNameBuffer = 256;

// The last cursor position, which lives for the whole session; the session
// owns one and gives it to the mail timers that ask.
class UserActivity {
 public:
  // True when the cursor moved (in x or in y) since the previous call - the
  // first call compares with (0, 0) - or one of the keys from VK_SPACE to
  // VK_F15 is down or was pressed since it was last asked (the keys are asked
  // in ascending order up to the first that answers). A failure reaches the
  // caller.
  bool IsUserActive();
  win::Point LastCursorPosition() const { return last_; }

 private:
  win::Point last_{0, 0};
};

// The logon name in the system code page, without the NUL GetUserNameA
// counts; "" when it does not fit the buffer or cannot be read.
std::string GetWindowsUserName();

// Makes the top-level window of that caption topmost and shows it; a caption
// no window has changes nothing. Errors are ignored.
void SetWindowTopMost(const std::string& caption);

// Brings the top-level window of that caption to the front. Under a mail
// client whose Version contains "10" anywhere (also "11.0.8010.0") it is made
// topmost and then not topmost, and given the foreground and activated;
// otherwise it goes to the top of the Z order. Each step ignores its own
// failure.
void BringWindowToFront(const runtime::SessionObjects& objects, const std::string& caption);

}  // namespace qv::modWinAPI
