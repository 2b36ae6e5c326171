#pragma once
// The dialogs' module: clsKeyBoard, the session's dialog hooks (mDialogHook)
// and the common dialog with its printer.
//
// Takes: the core. Gives: `keyboard`, `dialogHooks`, `commonDialog`.
#include <memory>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/keyboard.h"
#include "addin/session/wiring/core_wiring.h"

namespace qv::session::wiring {

struct DialogsWiring {
  explicit DialogsWiring(CoreWiring& coreModule) : core(coreModule) {}
  DialogsWiring(const DialogsWiring&) = delete;
  DialogsWiring& operator=(const DialogsWiring&) = delete;

  CoreWiring& core;

  // clsKeyBoard: shared, so that the message pump it runs between two
  // keystrokes is told who asks.
  std::shared_ptr<::qv::dialogs::KeyBoard> keyboard =
      std::make_shared<::qv::dialogs::KeyBoard>(core.tracer, core.objects, core.statusWindow);
  // Every gCommonDialog and cCommonDialog of the session is made with it.
  ::qv::dialogs::DialogHookModule dialogHooks;
  ::qv::dialogs::gCommonDialog commonDialog{dialogHooks};
};

}  // namespace qv::session::wiring
