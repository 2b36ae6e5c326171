#pragma once
// The status window as the runtime services reach it: the message box hides
// it while a box is up and shows it again, and the status line is set through
// it. It works on the window of the module state it is given.
#include <string>

#include "addin/dialogs/frm_status.h"
#include "addin/runtime/status_window.h"

namespace qv::dialogs {

class StatusWindowService : public runtime::StatusWindow {
 public:
  explicit StatusWindowService(StatusModuleState& module) : module_(module) {}
  bool Loaded() override;
  void Hide() override;
  void ShowModeless() override;
  void SetStatusLine(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void SetProgress(int value, int max) override;
  void Unload() override;

 private:
  StatusModuleState& module_;
};

}  // namespace qv::dialogs
