#pragma once
// What the client's two kinds of window (explorers and inspectors) share: a
// top-level window in the window registry with the client's window class and
// a caption, command bars, and the active-window bookkeeping that raises
// Activate and Deactivate.
#include <memory>
#include <string>

#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/office/window.h"
#include "platform/outlook/session.h"

namespace qv::office {
class CommandBars;
}

namespace qv::outlook {

// The window class of the client's windows.
inline constexpr const char* kWindowClass = "rctrl_renwnd32";
// The client's name in its explorers' captions and its boxes' titles: this
// program's own.
inline constexpr const char* kClientTitle = "Quorvel";

class ClientWindow : public Object, public office::CommandBarHost {
 public:
  explicit ClientWindow(SessionRef session) : session_(std::move(session)) {}
  ~ClientWindow() override;

  EventSource& Events() const { return events_; }
  Session& S() const { return Live(session_); }
  const SessionRef& SessionWeak() const { return session_; }

  std::int32_t Handle() const { return handle_; }
  bool IsOpen() const { return open_; }
  bool Visible() const;
  std::string Caption() const;
  // Asks the window for its caption again (after its folder or item changed).
  void RefreshCaption();

  // The window's command bars; raises once the window has closed.
  Variant CommandBarsObject() const;
  const std::shared_ptr<office::CommandBarSet>& Bars() const { return bars_; }

  // Makes the window the active one: the previously active window hears
  // Deactivate, this one Activate; the window comes to the foreground.
  void ActivateWindow();
  bool IsActive() const;

  std::int32_t WindowState() const { return windowState_; }
  // BeforeMaximize / BeforeMinimize (Cancel) where the version has them.
  void SetWindowState(std::int32_t state);
  long Left() const { return left_; }
  long Top() const { return top_; }
  long Width() const { return width_; }
  long Height() const { return height_; }
  void SetBounds(long left, long top, long width, long height);

  // office::CommandBarHost
  std::string WindowCaption() const override { return Caption(); }
  Variant WindowObject() const override;

  // The caption the window shows now.
  virtual std::string ComputeCaption() const = 0;

 protected:
  // Registers the window (hidden until Show) and opens its command bars.
  void OpenWindow(office::WindowKind kind, std::string context);
  void ShowWindow();
  // Closes the bars and removes the window; Deactivate is raised first when
  // it was the active one.
  void CloseWindow();

  SessionRef session_;
  mutable EventSource events_;

 private:
  std::int32_t handle_ = 0;
  bool open_ = false;
  std::int32_t windowState_ = 2;  // olNormalWindow
  long left_ = 0, top_ = 0, width_ = 800, height_ = 600;
  std::shared_ptr<office::CommandBarSet> bars_;
};

}  // namespace qv::outlook
