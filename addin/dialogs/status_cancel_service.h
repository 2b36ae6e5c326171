#pragma once
// The status window's Cancel button and cancel flag, and its caption and
// status line, as the long store operations ask for them
// (stores::StatusCancel), over the module state given.
#include <string>

#include "addin/dialogs/frm_status.h"
#include "addin/stores/status_cancel.h"

namespace qv::dialogs {

class StatusCancelService : public stores::StatusCancel {
 public:
  explicit StatusCancelService(StatusModuleState& module) : module_(module) {}
  bool CancelRequested() override { return module_.bCancelProcess; }
  void ClearCancel() override { module_.bCancelProcess = false; }
  void ShowCancel() override;
  std::string Caption() override;
  std::string StatusLine() override;

 private:
  StatusModuleState& module_;
};

}  // namespace qv::dialogs
