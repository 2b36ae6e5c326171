#include "platform/windows/desktop.h"

#include "platform/windows/event_loop.h"

namespace qv::win {

Desktop& CurrentDesktop() { return CurrentLoop().GetDesktop(); }

WindowRegistry& CurrentWindows() { return CurrentDesktop().Windows(); }
Keyboard& CurrentKeyboard() { return CurrentDesktop().GetKeyboard(); }
Clipboard& CurrentClipboard() { return CurrentDesktop().GetClipboard(); }
Shell& CurrentShell() { return CurrentDesktop().GetShell(); }
Processes& CurrentProcesses() { return CurrentDesktop().GetProcesses(); }
Printers& CurrentPrinters() { return CurrentDesktop().GetPrinters(); }
Environment& CurrentEnvironment() { return CurrentDesktop().Machine(); }

}  // namespace qv::win
