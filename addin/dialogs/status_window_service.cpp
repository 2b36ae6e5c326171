/*
 * Carries out status window requests on the window that the module state supplies at each call;
 * only Loaded answers from a flag without asking for the window.
 */
#include "addin/dialogs/status_window_service.h"

namespace qv::dialogs {

bool StatusWindowService::Loaded() { return module_.bStatusFormLoaded; }

void StatusWindowService::Hide() { module_.Window()->Hide(); }

void StatusWindowService::ShowModeless() { module_.Window()->Show(false); }

void StatusWindowService::SetStatusLine(const std::string& text) { module_.Window()->lblStatus()->SetCaption(text); }

void StatusWindowService::SetCaption(const std::string& text) { module_.Window()->SetCaption(text); }

// The maximum goes in before the value, so the value meets its own range.
void StatusWindowService::SetProgress(int value, int max) {
  auto bar = module_.Window()->pbStatus();
  bar->SetMax(static_cast<double>(max));
  bar->SetProgress(static_cast<double>(value));
}

void StatusWindowService::Unload() { module_.Window()->Unload(); }

}  // namespace qv::dialogs
