#include "addin/runtime/win_api.h"

#include <optional>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/window_registry.h"

namespace qv::modWinAPI {

namespace {

win::WindowHandle WindowOfCaption(const std::string& caption) {
  return win::CurrentWindows().FindWindow(std::nullopt, caption);
}

}  // namespace

bool UserActivity::IsUserActive() {
  win::Keyboard& keyboard = win::CurrentKeyboard();
  const win::Point now = keyboard.CursorPos();
  if (now.x != last_.x || now.y != last_.y) {
    last_ = now;
    return true;
  }
  for (int key = kFirstActivityKey; key <= kLastActivityKey; ++key) {
    const auto state = static_cast<std::uint16_t>(keyboard.AsyncKeyState(key));
    if ((state & 0x8000) != 0 || (state & 0x0001) != 0) return true;
  }
  return false;
}

std::string GetWindowsUserName() {
  std::string name;
  Try([&] {
    const std::string ansi = vb::Utf8ToAnsi(win::UserName());
    // GetUserNameA fails when the name and its NUL do not fit.
    if (ansi.size() + 1 > kUserNameBuffer) return;
    name = vb::AnsiToUtf8(ansi);
  });
  return name;
}

void SetWindowTopMost(const std::string& caption) {
  Try([&] {
    win::CurrentWindows().SetWindowPos(WindowOfCaption(caption), win::hwnd::TopMost, win::Rect{}, kBringForwardFlags);
  });
}

void BringWindowToFront(const runtime::SessionObjects& objects, const std::string& caption) {
  win::WindowHandle window = 0;
  Try([&] { window = WindowOfCaption(caption); });
  win::WindowRegistry& windows = win::CurrentWindows();
  // A version that cannot be read takes the first path, as the statement
  // after a failing condition does.
  if (Holds([&] { return vb::Like(GetMember(objects.Application, "Version").ToString(), "*10*"); })) {
    Try([&] { windows.SetWindowPos(window, win::hwnd::TopMost, win::Rect{}, kBringForwardFlags); });
    Try([&] { windows.SetWindowPos(window, win::hwnd::NoTopMost, win::Rect{}, kBringForwardFlags); });
    Try([&] { windows.SetForegroundWindow(window); });
    Try([&] { windows.SetActiveWindow(window); });
  } else {
    Try([&] { windows.SetWindowPos(window, win::hwnd::Top, win::Rect{}, kBringForwardFlags); });
  }
}

}  // namespace qv::modWinAPI
