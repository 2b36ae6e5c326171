#pragma once
// mDialogHook: the hook procedures of the common dialogs. The module keeps
// the current hooked dialog: every call that asks for a hook makes its
// gCommonDialog the current one before the dialog shows, and it stays until
// the next hooked call (or until that object ends). A hooked dialog opened
// while another is open takes the module over; once the inner call has
// released its event sink, the outer dialog's messages reach no sink.
//
// The session owns the one module; every gCommonDialog is made with it.
#include <cstdint>

#include "platform/windows/dialogs.h"

namespace qv::dialogs {

class gCommonDialog;

class DialogHookModule {
 public:
  gCommonDialog* Current() const { return current_; }
  void SetCurrent(gCommonDialog* dialog) { current_ = dialog; }
  // An object that ends stops being the current one.
  void Forget(const gCommonDialog* dialog) {
    if (current_ == dialog) current_ = nullptr;
  }

  // The six hook procedures (open and save, print, print setup, page setup,
  // colour, font) all do the same: 0 without a current hooked dialog, else
  // its DialogHook's answer as a number (Empty is 0).
  std::int32_t OpenSaveHook(const win::HookMessage& m) { return Forward(m); }
  std::int32_t PrintHook(const win::HookMessage& m) { return Forward(m); }
  std::int32_t PrintSetupHook(const win::HookMessage& m) { return Forward(m); }
  std::int32_t PageSetupHook(const win::HookMessage& m) { return Forward(m); }
  std::int32_t ColorHook(const win::HookMessage& m) { return Forward(m); }
  std::int32_t FontHook(const win::HookMessage& m) { return Forward(m); }

 private:
  std::int32_t Forward(const win::HookMessage& message);

  gCommonDialog* current_ = nullptr;
};

}  // namespace qv::dialogs
