#pragma once
// The simulated desktop a session runs on: its windows, keyboard, clipboard,
// shell, processes, printers and the machine's environment. It belongs to the
// session's event loop (EventLoop::GetDesktop), so the services need no
// process-wide slots of their own: installing a loop for a scope, as the
// program and every test do, brings a fresh desktop with it, and the
// Current*() functions reach the current loop's.
#include "platform/windows/bitmaps.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/environment.h"
#include "platform/windows/gdi.h"
#include "platform/windows/help_and_modules.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/printers.h"
#include "platform/windows/processes.h"
#include "platform/windows/shell.h"
#include "platform/windows/window_registry.h"

namespace qv::win {

class Desktop {
 public:
  Desktop() = default;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  WindowRegistry& Windows() { return windows_; }
  Keyboard& GetKeyboard() { return keyboard_; }
  Clipboard& GetClipboard() { return clipboard_; }
  Shell& GetShell() { return shell_; }
  Processes& GetProcesses() { return processes_; }
  Printers& GetPrinters() { return printers_; }
  Environment& Machine() { return environment_; }
  DeviceContexts& GetDeviceContexts() { return deviceContexts_; }
  GlobalMemory& GetGlobalMemory() { return globalMemory_; }
  Gdi& GetGdi() { return gdi_; }
  HelpService& GetHelp() { return help_; }
  Modules& GetModules() { return modules_; }

 private:
  Environment environment_;
  WindowRegistry windows_;
  Keyboard keyboard_;
  Clipboard clipboard_;
  Shell shell_;
  Processes processes_;
  Printers printers_;
  DeviceContexts deviceContexts_;
  GlobalMemory globalMemory_;
  // Its device contexts are kept in deviceContexts_, made before it.
  Gdi gdi_{deviceContexts_};
  HelpService help_;
  Modules modules_;
};

// The desktop of the current event loop.
Desktop& CurrentDesktop();

}  // namespace qv::win
