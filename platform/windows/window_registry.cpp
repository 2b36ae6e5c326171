#include "platform/windows/window_registry.h"

#include <algorithm>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/windows/message_box.h"

namespace qv::win {

namespace {
bool Matches(const WindowInfo& w, std::optional<std::string_view> className, std::optional<std::string_view> caption) {
  if (className && !EqualsNoCase(w.className, *className)) return false;
  if (caption && !EqualsNoCase(w.caption, *caption)) return false;
  return true;
}
}  // namespace

WindowHandle WindowRegistry::Create(std::string className, std::string caption, bool visible, WindowHandle parent,
                                    Rect rect) {
  if (parent != 0 && !IsWindow(parent)) Raise(err::InvalidCall, "Windows", "No such parent window");
  const WindowHandle handle = next_;
  next_ += 2;
  WindowInfo info;
  info.handle = handle;
  info.parent = parent;
  info.className = std::move(className);
  info.caption = std::move(caption);
  info.visible = visible;
  info.rect = rect;
  windows_[handle] = std::move(info);
  if (parent == 0) {
    zorder_.push_back(handle);
    PlaceOnTop(handle);
  } else {
    children_[parent].push_back(handle);
  }
  return handle;
}

bool WindowRegistry::Destroy(WindowHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  for (WindowHandle child : Children(window)) Destroy(child);
  const WindowHandle parent = it->second.parent;
  windows_.erase(it);
  children_.erase(window);
  if (parent != 0) {
    auto& siblings = children_[parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  } else {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), window), zorder_.end());
  }
  if (foreground_ == window || (foreground_ != 0 && !IsWindow(foreground_))) {
    foreground_ = 0;
    for (WindowHandle w : zorder_) {
      if (windows_[w].visible) {
        foreground_ = w;
        break;
      }
    }
  }
  return true;
}

std::optional<WindowInfo> WindowRegistry::Info(WindowHandle window) const {
  auto it = windows_.find(window);
  if (it == windows_.end()) return std::nullopt;
  return it->second;
}

std::string WindowRegistry::Caption(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? std::string() : it->second.caption;
}

bool WindowRegistry::SetCaption(WindowHandle window, std::string caption) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  it->second.caption = std::move(caption);
  return true;
}

std::string WindowRegistry::ClassName(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? std::string() : it->second.className;
}

bool WindowRegistry::IsVisible(WindowHandle window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.visible;
}

bool WindowRegistry::Show(WindowHandle window, bool visible) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  it->second.visible = visible;
  return true;
}

WindowHandle WindowRegistry::Parent(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? 0 : it->second.parent;
}

std::optional<Rect> WindowRegistry::GetRect(WindowHandle window) const {
  auto it = windows_.find(window);
  if (it == windows_.end()) return std::nullopt;
  return it->second.rect;
}

bool WindowRegistry::Move(WindowHandle window, Rect rect) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  it->second.rect = rect;
  return true;
}

WindowHandle WindowRegistry::TopLevelOf(WindowHandle window) const {
  WindowHandle w = window;
  while (true) {
    auto it = windows_.find(w);
    if (it == windows_.end()) return 0;
    if (it->second.parent == 0) return w;
    w = it->second.parent;
  }
}

void WindowRegistry::PlaceOnTop(WindowHandle window) {
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), window), zorder_.end());
  const bool topMost = windows_[window].topMost;
  // Topmost windows first; a window goes to the top of its own band.
  auto pos = topMost ? zorder_.begin()
                     : std::find_if(zorder_.begin(), zorder_.end(),
                                    [&](WindowHandle w) { return !windows_[w].topMost; });
  zorder_.insert(pos, window);
}

bool WindowRegistry::SetForeground(WindowHandle window) {
  const WindowHandle top = TopLevelOf(window);
  if (top == 0) return false;
  PlaceOnTop(top);
  foreground_ = top;
  return true;
}

bool WindowRegistry::BringToTop(WindowHandle window) {
  const WindowHandle top = TopLevelOf(window);
  if (top == 0) return false;
  PlaceOnTop(top);
  return true;
}

bool WindowRegistry::SetTopMost(WindowHandle window, bool topMost) {
  const WindowHandle top = TopLevelOf(window);
  if (top == 0) return false;
  windows_[top].topMost = topMost;
  PlaceOnTop(top);
  return true;
}

bool WindowRegistry::SetWindowPos(WindowHandle window, WindowHandle insertAfter, Rect rect, std::int32_t flags) {
  PositionRequest request{window, insertAfter, flags, false};
  auto it = windows_.find(window);
  if (it == windows_.end() || it->second.parent != 0) {
    positionRequests_.push_back(request);
    return false;
  }
  WindowInfo& info = it->second;
  if ((flags & swp::NoZOrder) == 0) {
    if (insertAfter == hwnd::TopMost) {
      info.topMost = true;
      PlaceOnTop(window);
    } else if (insertAfter == hwnd::NoTopMost) {
      if (info.topMost) {
        info.topMost = false;
        PlaceOnTop(window);
      }
    } else if (insertAfter == hwnd::Top) {
      PlaceOnTop(window);
    } else if (insertAfter == hwnd::Bottom) {
      info.topMost = false;
      zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), window), zorder_.end());
      zorder_.push_back(window);
    } else if (windows_.count(insertAfter) != 0 && insertAfter != window) {
      info.topMost = windows_[insertAfter].topMost;
      zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), window), zorder_.end());
      zorder_.insert(std::find(zorder_.begin(), zorder_.end(), insertAfter) + 1, window);
    }
  }
  Rect place = info.rect;
  if ((flags & swp::NoMove) == 0) {
    const std::int32_t w = place.right - place.left, h = place.bottom - place.top;
    place = Rect{rect.left, rect.top, rect.left + w, rect.top + h};
  }
  if ((flags & swp::NoSize) == 0) {
    place.right = place.left + (rect.right - rect.left);
    place.bottom = place.top + (rect.bottom - rect.top);
  }
  info.rect = place;
  if ((flags & swp::ShowWindow) != 0) info.visible = true;
  if ((flags & swp::HideWindow) != 0) info.visible = false;
  request.done = true;
  positionRequests_.push_back(request);
  return true;
}

WindowHandle WindowRegistry::FindWindow(std::optional<std::string_view> className,
                                        std::optional<std::string_view> caption) const {
  return FindWindowEx(0, 0, className, caption);
}

WindowHandle WindowRegistry::FindWindowEx(WindowHandle parent, WindowHandle after,
                                          std::optional<std::string_view> className,
                                          std::optional<std::string_view> caption) const {
  const std::vector<WindowHandle> list = parent == 0 ? zorder_ : Children(parent);
  auto it = list.begin();
  if (after != 0) {
    it = std::find(list.begin(), list.end(), after);
    if (it == list.end()) return 0;
    ++it;
  }
  for (; it != list.end(); ++it) {
    if (Matches(windows_.at(*it), className, caption)) return *it;
  }
  return 0;
}

std::vector<WindowHandle> WindowRegistry::Children(WindowHandle parent) const {
  auto it = children_.find(parent);
  return it == children_.end() ? std::vector<WindowHandle>{} : it->second;
}

WindowHandle WindowRegistry::WindowFromPoint(std::int32_t x, std::int32_t y) const {
  for (WindowHandle top : zorder_) {
    const WindowInfo& w = windows_.at(top);
    if (!w.visible || !w.rect.Contains(x, y)) continue;
    // Child rectangles are in screen coordinates too; the last child drawn wins.
    WindowHandle found = top;
    bool descended = true;
    while (descended) {
      descended = false;
      const auto kids = Children(found);
      for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
        const WindowInfo& c = windows_.at(*k);
        if (c.visible && c.rect.Contains(x, y)) {
          found = *k;
          descended = true;
          break;
        }
      }
    }
    return found;
  }
  return 0;
}

std::optional<Rect> WindowRegistry::WorkArea() const {
  if (workAreaSet_) return workArea_;
  return Rect{0, 0, screenWidth_, screenHeight_ - 30};
}

ScopedDialogWindow::ScopedDialogWindow(const std::string& caption)
    : windows_(CurrentWindows()), handle_(0), previousForeground_(windows_.Foreground()) {
  handle_ = windows_.Create(kDialogClass, caption, true);
  windows_.SetForeground(handle_);
}

ScopedDialogWindow::~ScopedDialogWindow() {
  windows_.Destroy(handle_);
  if (windows_.IsWindow(previousForeground_)) windows_.SetForeground(previousForeground_);
}

}  // namespace qv::win
