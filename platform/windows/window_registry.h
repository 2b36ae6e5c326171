#pragma once
// The desktop's windows as the product sees them: top-level windows with a
// caption and a class (registered by the forms, the mail client and the
// dialogs), their child windows, visibility, Z order and the foreground
// window. Handles are 32-bit numbers, never 0.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace qv::win {

using WindowHandle = std::int32_t;

// SetWindowPos: where the window goes in the Z order, and its flags.
namespace hwnd {
constexpr WindowHandle Top = 0, Bottom = 1, TopMost = -1, NoTopMost = -2;
}  // namespace hwnd
namespace swp {
constexpr std::int32_t NoSize = 0x1, NoMove = 0x2, NoZOrder = 0x4, NoActivate = 0x10, ShowWindow = 0x40,
                       HideWindow = 0x80;
}  // namespace swp

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};

struct WindowInfo {
  WindowHandle handle = 0;
  WindowHandle parent = 0;  // 0 for a top-level window
  std::string className;
  std::string caption;
  bool visible = true;
  bool topMost = false;
  Rect rect;
};

class WindowRegistry {
 public:
  // A new window on top of the Z order (top-level) or last among its
  // parent's children. A child of an unknown parent raises 5.
  WindowHandle Create(std::string className, std::string caption, bool visible = true, WindowHandle parent = 0,
                      Rect rect = {0, 0, 400, 300});
  // Removes the window and its children; when it had the foreground, the
  // next top-level window in Z order gets it. False for an unknown handle.
  bool Destroy(WindowHandle window);

  bool IsWindow(WindowHandle window) const { return windows_.count(window) != 0; }
  std::optional<WindowInfo> Info(WindowHandle window) const;
  std::string Caption(WindowHandle window) const;  // "" for an unknown handle
  bool SetCaption(WindowHandle window, std::string caption);
  std::string ClassName(WindowHandle window) const;
  bool IsVisible(WindowHandle window) const;
  bool Show(WindowHandle window, bool visible);
  WindowHandle Parent(WindowHandle window) const;
  std::optional<Rect> GetRect(WindowHandle window) const;
  bool Move(WindowHandle window, Rect rect);

  // The foreground window (0 when none). Setting it brings a top-level window
  // (or the top-level window of a child) to the top of its Z-order band.
  WindowHandle Foreground() const { return foreground_; }
  bool SetForeground(WindowHandle window);
  // Z order: topmost windows stay above the others.
  bool BringToTop(WindowHandle window);
  bool SetTopMost(WindowHandle window, bool topMost);

  // SetWindowPos as Windows has it for a top-level window: `insertAfter`
  // hwnd::TopMost makes it topmost, NoTopMost takes that away (it stays
  // above the other windows), Top and Bottom place it in its band, a window
  // handle right below that window (NoZOrder: no change); the rectangle
  // moves and sizes it unless NoMove or NoSize say otherwise; ShowWindow and
  // HideWindow show and hide it. The foreground stays where it is: a
  // program that is not in the foreground cannot take it this way. False
  // (and nothing changes) for an unknown window. Every call is recorded.
  struct PositionRequest {
    WindowHandle window = 0;
    WindowHandle insertAfter = 0;
    std::int32_t flags = 0;
    bool done = false;
    bool operator==(const PositionRequest&) const = default;
  };
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, Rect rect, std::int32_t flags);
  const std::vector<PositionRequest>& PositionRequests() const { return positionRequests_; }
  // SetForegroundWindow and SetActiveWindow. The session is one thread, so
  // the window it activates is the foreground window too; false for an
  // unknown window.
  bool SetForegroundWindow(WindowHandle window) { return SetForeground(window); }
  bool SetActiveWindow(WindowHandle window) { return SetForeground(window); }

  // FindWindow: the first top-level window in Z order whose class and caption
  // equal the given ones without regard to case; nullopt matches any. Hidden
  // windows are found too. 0 when none.
  WindowHandle FindWindow(std::optional<std::string_view> className, std::optional<std::string_view> caption) const;
  // FindWindowEx: among the children of `parent` (top-level windows when 0),
  // the first after `after` (from the start when 0) that matches.
  WindowHandle FindWindowEx(WindowHandle parent, WindowHandle after, std::optional<std::string_view> className,
                            std::optional<std::string_view> caption) const;
  // Top-level windows, top of the Z order first.
  std::vector<WindowHandle> TopLevel() const { return zorder_; }
  std::vector<WindowHandle> Children(WindowHandle parent) const;
  // The deepest visible window under the point, 0 when none.
  WindowHandle WindowFromPoint(std::int32_t x, std::int32_t y) const;

  // The screen in pixels (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN):
  // 1024 x 768 unless set.
  std::int32_t ScreenWidth() const { return screenWidth_; }
  std::int32_t ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(std::int32_t width, std::int32_t height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  // The desktop's work area (SystemParametersInfo SPI_GETWORKAREA): the
  // screen less a taskbar of 30 pixels at the bottom unless set; nullopt
  // once a test makes the call fail.
  std::optional<Rect> WorkArea() const;
  void SetWorkArea(std::optional<Rect> area) {
    workArea_ = area;
    workAreaSet_ = true;
  }

 private:
  void PlaceOnTop(WindowHandle window);
  WindowHandle TopLevelOf(WindowHandle window) const;

  std::map<WindowHandle, WindowInfo> windows_;
  std::map<WindowHandle, std::vector<WindowHandle>> children_;
  std::vector<WindowHandle> zorder_;
  std::vector<PositionRequest> positionRequests_;
  WindowHandle foreground_ = 0;
  WindowHandle next_ = 0x10010;
  std::int32_t screenWidth_ = 1024;
  std::int32_t screenHeight_ = 768;
  std::optional<Rect> workArea_;
  bool workAreaSet_ = false;
};

// The current desktop's (desktop.h).
WindowRegistry& CurrentWindows();

// A dialog window (class "#32770") for as long as a box or dialog is up: it
// takes the foreground, and on closing gives it back to the window that had it.
class ScopedDialogWindow {
 public:
  explicit ScopedDialogWindow(const std::string& caption);
  ~ScopedDialogWindow();
  ScopedDialogWindow(const ScopedDialogWindow&) = delete;
  ScopedDialogWindow& operator=(const ScopedDialogWindow&) = delete;
  WindowHandle Handle() const { return handle_; }

 private:
  WindowRegistry& windows_;
  WindowHandle handle_;
  WindowHandle previousForeground_;
};

}  // namespace qv::win
