/*
 * Runs an action, turns a caught exception into an ActionFailed message, and then asks for a sync
 * after success or reported failure alike.
 */
#include "host/gui/person_action.h"

#include <exception>

#include "platform/automation/error.h"

namespace qv::host::gui {

void PersonActions::Run(const std::function<void()>& action) {
  try {
    action();
  } catch (const AutomationError& e) {
    ActionFailed(e.Description() + " (" + std::to_string(e.Number()) + ")");
  } catch (const std::exception& e) {
    ActionFailed(e.what());
  }
  SyncSoon();
}

}  // namespace qv::host::gui
