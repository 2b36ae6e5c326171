#pragma once
// The status window as the runtime services reach it: the message box hides
// it while a box is up and shows it again, and the status line is set through
// it. Install() puts the session's window in place (once, at start-up); a
// test installs a StatusWindowService of its own with
// runtime::ScopedStatusWindow.
#include <string>

#include "addin/runtime/status_window.h"

namespace qv::dialogs {

class StatusWindowService : public runtime::StatusWindow {
 public:
  bool Loaded() override;
  void Hide() override;
  void ShowModeless() override;
  void SetStatusLine(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void SetProgress(int value, int max) override;
  void Unload() override;

  // Makes the shared status window the runtime's for the rest of the process.
  static void Install();
};

}  // namespace qv::dialogs
