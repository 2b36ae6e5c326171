#pragma once
// The user's guide in a window of its own: the graphical program shows the
// guide page the desktop's shell is asked to open (the Help command), one
// window that a later request brings up again.
#include <memory>
#include <string>

class QTextBrowser;

namespace qv::host::gui {

class GuideWindow {
 public:
  GuideWindow();
  ~GuideWindow();
  GuideWindow(const GuideWindow&) = delete;
  GuideWindow& operator=(const GuideWindow&) = delete;

  // Shows the page of `path` and raises the window.
  void Open(const std::string& path);
  // The window once a page was opened, else null.
  QTextBrowser* Window() const { return window_.get(); }

 private:
  std::unique_ptr<QTextBrowser> window_;
};

}  // namespace qv::host::gui
