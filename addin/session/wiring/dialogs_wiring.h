#pragma once
// The dialogs' module: clsKeyBoard, the session's dialog hooks (mDialogHook)
// the common dialog with its printer, and the exit window.
//
// Takes: the core. Gives: `keyboard`, `dialogHooks`, `commonDialog`,
// `exitWindow`.
#include <memory>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/frm_exit.h"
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
  // The exit window: shown by the default window's close, unloaded at the
  // client's quit.
  ::qv::dialogs::ExitWindow exitWindow{core.translator};
};

}  // namespace qv::session::wiring
