#pragma once
// The print command, row 17 of the dispatcher's chain: the product's
// Print button and the client's print controls, the copies it prints and
// the printer reset that puts the user's default printer back.
//
// Takes: the modules below the hub (`HubModules`). Gives: `command`,
// registered with the dispatcher by `RegisterCommands`, and `reset`, whose
// end (the session's) puts back a default printer still waiting for its
// reset.
#include "addin/commands/dispatcher.h"
#include "addin/commands/print_command.h"
#include "addin/session/print_command_services.h"
#include "addin/session/printer_reset.h"
#include "addin/session/wiring/hub_wiring.h"

namespace qv::session::wiring {

struct PrintWiring {
  explicit PrintWiring(const HubModules& modules) : m(modules), core(modules.core) {}
  PrintWiring(const PrintWiring&) = delete;
  PrintWiring& operator=(const PrintWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    dispatcher.Register(::qv::commands::ChainCommandName::kPrint, command);
  }

  HubModules m;
  CoreWiring& core;
  PrinterReset reset{m.runtime.timers, m.inspectors.deferredActions};
  SessionPrintCommand services{{core.tracer, core.objects, core.statusWindow, m.folders.folderAliases,
                                m.folders.folderAliases, m.stores.storeClasses, m.links.identity,
                                m.mail.outsideContacts, m.dialogs.commonDialog, reset}};
  ::qv::commands::PrintCommand command{services};
};

}  // namespace qv::session::wiring
