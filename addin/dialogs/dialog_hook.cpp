#include "addin/dialogs/dialog_hook.h"

#include "addin/dialogs/common_dialog.h"
#include "platform/automation/try.h"

namespace qv::dialogs {

// A sink's run-time error must not reach the dialog's message loop: the
// message then counts as not handled.
std::int32_t DialogHookModule::Forward(const win::HookMessage& message) {
  if (!current_) return 0;
  return ValueOr([&] {
    const Variant answer = current_->DialogHook(message);
    return answer.IsEmpty() ? 0 : answer.ToLong();
  }, 0);
}

}  // namespace qv::dialogs
