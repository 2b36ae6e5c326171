#include "addin/dialogs/status_window_service.h"

#include "addin/dialogs/frm_status.h"

namespace qv::dialogs {

bool StatusWindowService::Loaded() { return StatusModule().bStatusFormLoaded; }

void StatusWindowService::Hide() { frmStatus::Default()->Hide(); }

void StatusWindowService::ShowModeless() { frmStatus::Default()->Show(false); }

void StatusWindowService::SetStatusLine(const std::string& text) { frmStatus::Default()->lblStatus()->SetCaption(text); }

void StatusWindowService::SetCaption(const std::string& text) { frmStatus::Default()->SetCaption(text); }

void StatusWindowService::SetProgress(int value, int max) {
  auto bar = frmStatus::Default()->pbStatus();
  bar->SetMax(static_cast<double>(max));
  bar->SetProgress(static_cast<double>(value));
}

void StatusWindowService::Unload() { frmStatus::Default()->Unload(); }

void StatusWindowService::Install() {
  static StatusWindowService service;
  win::Current<runtime::StatusWindow>::Install(&service);
}

}  // namespace qv::dialogs
